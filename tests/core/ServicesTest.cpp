/*
 * Exercises the process-wide service container: registration under a key type, lookup, removal,
 * disposal and the per-frame walk over runnable services. Small fake services write their runs and
 * disposals into a trace, and the tests compare that trace with the exact order expected. The
 * fixture empties the container before and after each test, because its contents would otherwise
 * carry over to the next one. Several tests hinge on ownership: they drop their own pointers so
 * that the container is the last holder, then watch through weak pointers when the object is
 * released.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ICoroutineRunner.h"
#include "core/Services.h"

using Source::Scripts::Infrastructure::ICoroutineRunner;
using Source::Scripts::Infrastructure::IDisposable;
using Source::Scripts::Infrastructure::IRunnableService;
using Source::Scripts::Infrastructure::IService;
using Source::Scripts::Infrastructure::Services;

namespace Morvane::Tests {

// The base is virtual so that a class implementing several keys, as Runnable does with six, has
// one IService shared between them and converts to it without ambiguity.
class IGreeter : public virtual IService {
public:
    virtual std::string Name() const = 0;
};

class Greeter : public IGreeter {
public:
    explicit Greeter(std::string name) : _name(std::move(name)) {}
    std::string Name() const override { return _name; }

private:
    std::string _name;
};

// A per-frame service that notes each run and each disposal in a shared trace.
class Stepped : public IRunnableService, public IDisposable, public ICoroutineRunner {
public:
    // The trace is held by reference, so it must outlive the service, including any disposal made
    // when the container is emptied.
    Stepped(std::vector<std::string>& trace, std::string name) : _trace(trace), _name(std::move(name)) {}
    void Run() override { _trace.push_back(_name); }
    void Dispose() override { _trace.push_back("dispose " + _name); }
    // No routine is ever started in these tests; ICoroutineRunner serves only as a second key for
    // the same object.
    platform::RoutineHandle StartCoroutine(platform::Routine) override { return {}; }
    void StopCoroutine(platform::RoutineHandle) override {}

private:
    std::vector<std::string>& _trace;
    std::string _name;
};

// Distinct keys for the level-scene cycle below.
struct IInput : virtual IService {};
struct ILives : virtual IService {};
struct IBonus : virtual IService {};
struct IJump : virtual IService {};
struct IPlayerMove : virtual IService {};
struct IBackground : virtual IService {};

// One class answers to six keys, so a test can fill several positions in the walk with objects
// that differ only by name. It is not disposable, so it adds nothing to the trace except its runs.
class Runnable : public IInput, public ILives, public IBonus, public IJump, public IPlayerMove, public IBackground,
                 public IRunnableService {
public:
    Runnable(std::vector<std::string>& trace, std::string name) : _trace(trace), _name(std::move(name)) {}
    void Run() override { _trace.push_back(_name); }

private:
    std::vector<std::string>& _trace;
    std::string _name;
};

// A scene-bound service that takes itself out of the container when it is disposed, with
// nothing but the container holding it. Until it knows it is still alive it touches only
// locals, so the trace tells what happened without reading a freed object.
class SelfRemoving : public IGreeter, public IDisposable, public std::enable_shared_from_this<SelfRemoving> {
public:
    explicit SelfRemoving(std::shared_ptr<std::vector<std::string>> trace) : _trace(std::move(trace)) {}
    std::string Name() const override { return "self-removing"; }
    void Dispose() override
    {
        // Needs the object to be owned by a shared pointer. The weak pointer does not keep it
        // alive, so it reports truthfully whether the removal below released the last owner.
        const std::weak_ptr<SelfRemoving> self = weak_from_this();
        // A second owner of the log, kept on the stack, so the push below works even if this
        // object and its _trace member are gone.
        const auto trace = _trace;
        // Re-enters the container while it is still in the middle of disposing this very object.
        Services::Container().Unregister<IGreeter>();
        // Name() is reached only on the branch where the object is still alive.
        trace->push_back(self.expired() ? "freed inside its own Dispose" : "disposed " + Name());
    }

private:
    std::shared_ptr<std::vector<std::string>> _trace;
};

// Adds only the runnable interface, which changes the table the container disposes it from; the
// disposal under test is inherited unchanged.
class SelfRemovingRunnable : public SelfRemoving, public IRunnableService {
public:
    using SelfRemoving::SelfRemoving;
    void Run() override {}
};

class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() { container.Clear(); }
    // Clearing here, in the destructor body, comes before the members are destroyed, so services
    // that write to trace while being disposed still find it.
    ~ServicesTest() override { container.Clear(); }

    // Empties the trace first, so the result holds one walk and no earlier disposals. If a service
    // throws, the exception passes through and the entries made so far remain in trace.
    std::vector<std::string> RunOnce()
    {
        trace.clear();
        container.Run();
        return trace;
    }

    // Key must be one of Runnable's bases. Each call makes a new object and keeps no pointer to
    // it, so the container is its owner.
    template <class Key>
    void Register(const std::string& name)
    {
        container.RegisterSingle<Key>(std::make_shared<Runnable>(trace, name));
    }

    Services& container = Services::Container();
    std::vector<std::string> trace;
};

TEST_F(ServicesTest, ADuplicateKeyIsRefusedByQualifiedNameAndTheFirstObjectStays)
{
    // RegisterSingle hands back the registered object, which is later compared with the lookup to
    // prove that the refused one did not replace it.
    auto first = container.RegisterSingle<IGreeter>(std::make_shared<Greeter>("first"));
    try {
        container.RegisterSingle<IGreeter>(std::make_shared<Greeter>("second"));
        FAIL() << "the second registration must fail";
    } catch (const std::invalid_argument& error) {
        // The key's C++ name, Morvane::Tests::IGreeter, appears in the message with dots in place
        // of the double colons.
        EXPECT_STREQ(error.what(), "Service Morvane.Tests.IGreeter already registered!");
    }
    EXPECT_EQ(container.Single<IGreeter>(), first);
    EXPECT_EQ(container.Single<IGreeter>()->Name(), "first");
}

TEST_F(ServicesTest, OneObjectUnderTwoKeysIsDisposedWithEachRemovalAndStaysUnderTheOther)
{
    auto service = std::make_shared<Stepped>(trace, "boot");
    container.RegisterSingle<ICoroutineRunner>(service);
    container.RegisterSingle<IRunnableService>(service);
    // Runnable by its object, whatever the key: it runs once per key.
    EXPECT_EQ(RunOnce(), (std::vector<std::string>{"boot", "boot"}));

    trace.clear();
    // Removal disposes the object even though another key still holds it; the container does not
    // wait for the last key to go.
    container.Unregister<ICoroutineRunner>();
    EXPECT_EQ(trace, (std::vector<std::string>{"dispose boot"}));
    EXPECT_THROW(container.Single<ICoroutineRunner>(), std::out_of_range);
    EXPECT_EQ(container.Single<IRunnableService>(), service);
    EXPECT_EQ(RunOnce(), (std::vector<std::string>{"boot"}));

    trace.clear();
    container.Unregister<ICoroutineRunner>(); // absent: nothing, no disposal
    EXPECT_TRUE(trace.empty());
}

TEST_F(ServicesTest, ClearDisposesRunnablesAndThenEveryServiceAndForgetsThem)
{
    auto service = std::make_shared<Stepped>(trace, "end level");
    // Registered under one key only, yet it also lands in the runnable table because the object
    // implements IRunnableService. The greeter below is not disposable and leaves no trace.
    container.RegisterSingle<ICoroutineRunner>(service);
    container.RegisterSingle<IGreeter>(std::make_shared<Greeter>("plain"));
    container.Clear();
    // In both tables, so disposed twice.
    EXPECT_EQ(trace, (std::vector<std::string>{"dispose end level", "dispose end level"}));
    EXPECT_THROW(container.Single<ICoroutineRunner>(), std::out_of_range);
    EXPECT_THROW(container.Single<IGreeter>(), std::out_of_range);
    EXPECT_TRUE(RunOnce().empty());
}

// Disposed once, whichever way it leaves: its own Unregister inside Dispose must not dispose it
// again from inside that call.
TEST_F(ServicesTest, ClearHoldsEachServiceWhileItsDisposeUnregistersItself)
{
    // Plain, it is disposed from the services table; runnable, from the runnable table.
    const std::vector<std::function<std::shared_ptr<SelfRemoving>(std::shared_ptr<std::vector<std::string>>)>> makers{
        [](auto log) { return std::make_shared<SelfRemoving>(std::move(log)); },
        [](auto log) { return std::make_shared<SelfRemovingRunnable>(std::move(log)); }};
    // Two ways out times two kinds of object gives four cases, each with a fresh log and each
    // expecting exactly one entry.
    for (const bool cleared : {true, false}) {
        for (std::size_t i = 0; i < makers.size(); ++i) {
            SCOPED_TRACE(std::string(cleared ? "cleared" : "unregistered") + ", case " + std::to_string(i));
            auto log = std::make_shared<std::vector<std::string>>();
            std::weak_ptr<SelfRemoving> watch;
            {
                // The local pointer ends with this block, leaving the container as sole owner;
                // otherwise the object would survive its removal and the check inside Dispose
                // would prove nothing.
                auto service = makers[i](log);
                watch = service;
                container.RegisterSingle<IGreeter>(service);
            }
            if (cleared)
                container.Clear();
            else
                container.Unregister<IGreeter>();
            EXPECT_EQ(*log, (std::vector<std::string>{"disposed self-removing"}));
            EXPECT_FALSE(container.IsRegistered<IGreeter>());
            EXPECT_TRUE(watch.expired()) << "released once it is out";
        }
    }
}

// A step that ends its scene takes its own service and others out of the container (or empties
// it) and goes on running: whatever it removed lives until the walk is over, and not after.
TEST_F(ServicesTest, ServicesRemovedByAStepLiveUntilTheWalkEnds)
{
    struct Leaving : IInput, IRunnableService {
        Leaving(std::vector<std::string>& trace, bool clears) : trace(trace), clears(clears) {}
        void Run() override
        {
            if (clears) {
                Services::Container().Clear();
            } else {
                // The next service goes first and the running one last, so the walk must cope with
                // losing both an entry ahead of it and the one it is on.
                Services::Container().Unregister<ILives>();
                Services::Container().Unregister<IInput>();
            }
            trace.push_back("left, still " + name); // its own members, after its removal
        }
        std::vector<std::string>& trace;
        bool clears;
        std::string name = "running";
    };
    for (const bool clears : {false, true}) {
        SCOPED_TRACE(clears ? "the step empties the container" : "the step removes itself and the next");
        std::weak_ptr<Leaving> leaving;
        std::weak_ptr<Runnable> next;
        {
            // Registered before "lives", so it runs first. Had the walk still called the removed
            // service, "lives" would follow in the trace.
            auto step = std::make_shared<Leaving>(trace, clears);
            auto lives = std::make_shared<Runnable>(trace, "lives");
            leaving = step;
            next = lives;
            container.RegisterSingle<IInput>(step);
            container.RegisterSingle<ILives>(lives);
        }
        EXPECT_EQ(RunOnce(), (std::vector<std::string>{"left, still running"})) << "the removed next service is not run";
        EXPECT_TRUE(leaving.expired() && next.expired()) << "let go once the walk is over";
        EXPECT_FALSE(container.IsRegistered<IInput>() || container.IsRegistered<ILives>());
        EXPECT_TRUE(RunOnce().empty());
    }
}

TEST_F(ServicesTest, AnErrorInOneRunStopsTheRestOfThatFrame)
{
    struct Failing : IRunnableService {
        void Run() override { throw std::runtime_error("run failed"); }
    };
    Register<IInput>("input");
    // Placed between the two others: "input" has run by the time it throws, and "lives" must not
    // run. The trace is read directly afterwards, since RunOnce would not get as far as returning
    // it.
    container.RegisterSingle<IRunnableService>(std::make_shared<Failing>());
    Register<ILives>("lives");
    EXPECT_THROW(container.Run(), std::runtime_error);
    EXPECT_EQ(trace, (std::vector<std::string>{"input"}));
}

// Positions freed by removal are taken again last freed first. Input and lives hold 0 and 1;
// bonus, jump, move and background first get 2, 3, 4 and 5. Leaving frees 4, 5, 3, 2, so on return
// bonus takes 2, jump 3, move 5 and background 4, and background runs before move. The next
// leaving frees 5, 4, 3, 2, which puts move back at 4 and background at 5.
TEST_F(ServicesTest, LevelServicesReRegisteredAfterASceneChangeReuseTheLastVacatedPositionsFirst)
{
    Register<IInput>("input");
    Register<ILives>("lives");
    auto enterLevel = [&] {
        Register<IBonus>("bonus");
        Register<IJump>("jump");
        Register<IPlayerMove>("move");
        Register<IBackground>("background");
    };
    // The removal order decides the run order after the next entry, so changing it changes the
    // expected lists below.
    auto leaveLevel = [&] {
        container.Unregister<IPlayerMove>();
        container.Unregister<IBackground>();
        container.Unregister<IJump>();
        container.Unregister<IBonus>();
    };

    enterLevel();
    EXPECT_EQ(RunOnce(), (std::vector<std::string>{"input", "lives", "bonus", "jump", "move", "background"}));
    leaveLevel();
    EXPECT_EQ(RunOnce(), (std::vector<std::string>{"input", "lives"}));
    enterLevel();
    EXPECT_EQ(RunOnce(), (std::vector<std::string>{"input", "lives", "bonus", "jump", "background", "move"}));
    leaveLevel();
    enterLevel();
    EXPECT_EQ(RunOnce(), (std::vector<std::string>{"input", "lives", "bonus", "jump", "move", "background"}));

    // Clear also forgets the vacated positions: the walk starts over in plain order of
    // registration.
    container.Clear();
    Register<IBackground>("background");
    Register<IInput>("input");
    EXPECT_EQ(RunOnce(), (std::vector<std::string>{"background", "input"}));
}

} // namespace Morvane::Tests
