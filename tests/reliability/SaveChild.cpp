// A stand-in for the game process in the save reliability tests: it saves progress records to a
// data folder, either once (so that a failing disk can be put under it) or over and over with a
// growing record (so that it can be killed at any moment).
//
//   save_child once FOLDER BALANCE      exits 0 when the save succeeded, 1 when it failed
//   save_child loop FOLDER              saves records 1, 2, 3, ... and prints each number once
//                                       its save has returned, until it is killed
//
// Record n has balance n and 20 n level entries, so a whole record can be told from a torn one.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/MainThreadDispatcher.h"
#include "progress/LocalSaveLoadService.h"
#include "reliability/NumberedRecord.h"

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string mode = argv[1];
    platform::MainThreadDispatcher dispatcher;
    Source::Scripts::Progress::LocalSaveLoadService store(Morvane::Tests::SaveFileName, argv[2]);
    if (mode == "once" && argc == 4) {
        auto saved = store.SaveProgress(Morvane::Tests::NumberedRecord(std::atoi(argv[3])));
        return store.GetSaveStatus() == Source::Scripts::Progress::SaveStatus::Successful ? 0 : 1;
    }
    if (mode != "loop")
        return 2;
    for (int n = 1;; ++n) {
        auto saved = store.SaveProgress(Morvane::Tests::NumberedRecord(n));
        if (store.GetSaveStatus() != Source::Scripts::Progress::SaveStatus::Successful)
            return 1;
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
