#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>

#include "tools/levels/LevelsCheck.h"

// levels check [content dir]: the catalogue and every level of the content checked, the taps
// that win each level searched and played; non-zero when something is refused.
int main(int argc, char** argv)
{
    CLI::App app{"The Morvane level validator"};
    app.set_version_flag("--version", std::string("levels ") + MORVANE_LEVELS_VERSION);
    app.require_subcommand(1, 1);
    std::string content = "content";
    CLI::App* check = app.add_subcommand("check", "check the catalogue and every level, and print the table of the levels");
    check->add_option("content", content, "the content folder")->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        // A command line that is not one: the reason and the usage, and the usage's own code.
        std::cerr << "levels: " << error.what() << "\n\n" << app.help();
        return 2;
    }
    if (!std::filesystem::is_directory(content)) {
        std::cerr << "levels: no content folder at " << content << "\n";
        return 1;
    }
    const auto report = Morvane::Levels::LevelsCheck::Run(content);
    return Morvane::Levels::LevelsCheck::Print(report, std::cout) ? 0 : 1;
}
