// The state manager: change of screen between frames, the order of Leave
// and Enter, unregistered names, the sorted registry and duplicate names.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "state/StateManager.h"
#include "util/System.h"

namespace {

// A screen that writes what happens to it into a shared journal and can be
// told to request a change in Enter or in a given Update.
class ScriptedState : public State {
public:
    // The state borrows both pointers: it appends to the caller's journal and deletes neither.
    // Without a flag its destruction goes unrecorded.
    ScriptedState(const char* stateName, std::vector<std::string>* journalLines,
                  bool* destroyedFlag = nullptr)
        : journal(journalLines), destroyed(destroyedFlag) {
        SetName(stateName);
    }
    ~ScriptedState() override {
        if (destroyed != nullptr) {
            *destroyed = true;
        }
    }

    bool Enter() override {
        Note("Enter");
        // An empty name means no request, so a state with default settings stays current after
        // Enter. Enter is noted first, so the journal shows it ahead of the Leave that the request
        // brings on.
        if (!requestOnEnter.empty()) {
            SetNextState(requestOnEnter.c_str());
        }
        return true;
    }
    bool Leave() override {
        Note("Leave");
        return true;
    }
    bool Update(float dt, int) override {
        ++updates;
        Note("Update " + std::to_string(dt));
        // The counter has already gone up, so the first Update compares 1. The default
        // requestOnUpdate of 0 therefore matches no Update and makes no request.
        if (updates == requestOnUpdate) {
            SetNextState(requestOnUpdateName.c_str());
        }
        return updateResult;
    }
    bool Render() override {
        Note("Render");
        return renderResult;
    }

    std::string requestOnEnter;
    int requestOnUpdate = 0;  // which Update (1-based) makes the request
    std::string requestOnUpdateName;
    bool updateResult = true;
    bool renderResult = true;
    int updates = 0;

private:
    // Every line is the event, a space and the state's name, such as "Enter STD_LOAD"; the
    // expected lists in the tests spell it the same way.
    void Note(const std::string& what) { journal->push_back(what + " " + name.CStr()); }

    std::vector<std::string>* journal;
    bool* destroyed;
};

// Formats a time exactly as ScriptedState::Update does, six decimals included: 0.5f becomes
// "0.500000". Expected lines built with it match the journal as text.
std::string Dt(float dt) {
    return std::to_string(dt);
}

class StateManagerTest : public ::testing::Test {
protected:
    // The headless platform is shared by the whole process, so it is reset on both sides of a
    // test; a clock moved on by one test would otherwise show in the next.
    void SetUp() override { platform::headless::Reset(); }
    void TearDown() override { platform::headless::Reset(); }

    // Ownership goes to the manager; the returned pointer is just for scripting and inspecting the
    // state while it stays registered.
    ScriptedState* Add(const char* name) {
        auto* state = new ScriptedState(name, &journal);
        EXPECT_TRUE(manager.AddState(state));
        return state;
    }

    // Swapping empties the journal as it is read, so each check sees just the events since the
    // previous one.
    std::vector<std::string> TakeJournal() {
        std::vector<std::string> lines;
        lines.swap(journal);
        return lines;
    }

    // Declared before the manager and so destroyed after it: the registered states keep a raw
    // pointer to this vector.
    std::vector<std::string> journal;
    StateManager manager;
};

TEST_F(StateManagerTest, ChangeTakesEffectAtTheNextUpdate) {
    ScriptedState* load = Add("STD_LOAD");
    ScriptedState* title = Add("STD_TITLE");
    load->requestOnUpdate = 2;
    load->requestOnUpdateName = "STD_TITLE";
    ASSERT_TRUE(manager.SetStartState("STD_LOAD"));

    EXPECT_TRUE(manager.Update(0.5f, 0));
    EXPECT_TRUE(manager.Render());
    EXPECT_EQ(TakeJournal(),
              (std::vector<std::string>{"Enter STD_LOAD", "Update " + Dt(0.5f) + " STD_LOAD",
                                        "Render STD_LOAD"}));
    EXPECT_FLOAT_EQ(load->time, 0.5f);

    // The frame that asks for the change still finishes, but draws nothing.
    EXPECT_TRUE(manager.Update(0.25f, 0));
    // Render still returns true while a change is pending. The journal check below shows that it
    // drew nothing, so a skipped frame is not mistaken for the end of the run.
    EXPECT_TRUE(manager.Render());
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Update " + Dt(0.25f) + " STD_LOAD"}));
    EXPECT_EQ(manager.current, load);

    // The switch happens at the start of this Update. The 0.125 s belongs to the frame before, so
    // the new state is updated with 0 and its clock starts at 0.
    EXPECT_TRUE(manager.Update(0.125f, 0));
    EXPECT_TRUE(manager.Render());
    EXPECT_EQ(TakeJournal(),
              (std::vector<std::string>{"Leave STD_LOAD", "Enter STD_TITLE",
                                        "Update " + Dt(0.0f) + " STD_TITLE", "Render STD_TITLE"}));
    EXPECT_EQ(manager.current, title);
    // The switch uses up the request and clears the old state's clock, which stood at 0.75, so
    // nothing is left over if that state is entered again.
    EXPECT_TRUE(load->nextState.IsEmpty());
    EXPECT_FLOAT_EQ(load->time, 0.0f);
    EXPECT_FLOAT_EQ(title->time, 0.0f);

    EXPECT_TRUE(manager.Update(0.5f, 0));
    EXPECT_FLOAT_EQ(title->time, 0.5f);
    // 0.5 + 0.25 + 0.125 + 0.5 = 1.375: the manager counts the frame of the switch in full, though
    // neither state's clock got its 0.125.
    EXPECT_FLOAT_EQ(manager.totalTime, 1.375f);
    EXPECT_FLOAT_EQ(manager.activeTime, manager.totalTime);
}

TEST_F(StateManagerTest, EnterThatRequestsAnotherStateIsLeftAtOnce) {
    ScriptedState* a = Add("A");
    ScriptedState* b = Add("B");
    Add("C");
    a->requestOnEnter = "B";
    b->requestOnEnter = "C";
    ASSERT_TRUE(manager.SetStartState("A"));

    // One Update follows the whole chain from A through B to C. A and B are entered and left
    // without an Update of their own, and C, reached by a switch, gets a step of 0 instead of 0.5.
    EXPECT_TRUE(manager.Update(0.5f, 0));
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Enter A", "Leave A", "Enter B", "Leave B",
                                                       "Enter C", "Update " + Dt(0.0f) + " C"}));
    EXPECT_EQ(a->updates, 0);
    EXPECT_EQ(b->updates, 0);
    EXPECT_EQ(manager.current->name, "C");
    EXPECT_FLOAT_EQ(manager.current->time, 0.0f);
}

TEST_F(StateManagerTest, ReenteringResetsTheStateClock) {
    ScriptedState* a = Add("A");
    ScriptedState* b = Add("B");
    ASSERT_TRUE(manager.SetStartState("A"));
    // The start state's first frame is no switch: A is entered and gets the full step, so two
    // frames bring its clock to 2.0.
    manager.Update(1.0f, 0);
    manager.Update(1.0f, 0);
    EXPECT_FLOAT_EQ(a->time, 2.0f);
    // A request may also come from outside the state, between frames; the next Update acts on it
    // just the same.
    a->SetNextState("B");
    manager.Update(1.0f, 0);
    b->SetNextState("A");
    manager.Update(1.0f, 0);
    EXPECT_EQ(manager.current, a);
    EXPECT_FLOAT_EQ(a->time, 0.0f);
    manager.Update(0.5f, 0);
    EXPECT_FLOAT_EQ(a->time, 0.5f);
    // Four frames of 1.0 and one of 0.5. The two switching frames add nothing to a state's clock
    // but count here.
    EXPECT_FLOAT_EQ(manager.activeTime, 4.5f);
    EXPECT_FLOAT_EQ(manager.totalTime, 4.5f);
}

TEST_F(StateManagerTest, UnregisteredNameEndsTheRun) {
    ScriptedState* menu = Add("STD_MAINMENU");
    ASSERT_TRUE(manager.SetStartState("STD_MAINMENU"));
    EXPECT_TRUE(manager.Update(0.1f, 0));
    TakeJournal();

    menu->SetNextState("Exit");
    EXPECT_TRUE(manager.Render());  // pending: nothing drawn
    // The old state is left before the name is looked up in vain, so Leave runs once and there is
    // no state to update. The false result is what ends the run.
    EXPECT_FALSE(manager.Update(0.1f, 0));
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Leave STD_MAINMENU"}));
    EXPECT_EQ(manager.current, nullptr);
    EXPECT_FALSE(manager.Render());
    // With no current state, further calls keep returning false and reach no state, so the empty
    // journal proves that Leave is not repeated.
    EXPECT_FALSE(manager.Update(0.1f, 0));
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(StateManagerTest, ResultsOfTheCurrentStateArePassedOn) {
    ScriptedState* a = Add("A");
    EXPECT_FALSE(manager.Update(0.1f, 0));  // no start state yet
    EXPECT_FALSE(manager.Render());

    ASSERT_TRUE(manager.SetStartState("A"));
    // Before the first update the start state draws without having entered.
    EXPECT_TRUE(manager.Render());
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Render A"}));

    // From here on false comes from the state itself, not from a missing state as at the top of
    // the test.
    a->updateResult = false;
    EXPECT_FALSE(manager.Update(0.1f, 0));
    a->renderResult = false;
    EXPECT_FALSE(manager.Render());
}

TEST_F(StateManagerTest, SetStartStateNeedsARegisteredName) {
    ScriptedState* a = Add("A");
    EXPECT_FALSE(manager.SetStartState("B"));
    EXPECT_EQ(manager.current, nullptr);
    ASSERT_TRUE(manager.SetStartState("A"));
    manager.Update(0.1f, 0);
    // Names are case sensitive, so "a" does not find "A". A failed call must leave the running
    // state alone.
    EXPECT_FALSE(manager.SetStartState("a"));
    EXPECT_EQ(manager.current, a);
    // The first Update cleared the flag on entering A. If the failed call set it again, A would be
    // entered a second time.
    EXPECT_EQ(manager.enterPending, 0);
}

// Every order of insertion gives the same sorted registry, and the bisection
// finds every name (and nothing else).
TEST_F(StateManagerTest, RegistryStaysSortedAndSearchable) {
    // The odd names are there to trip the comparison: one is a prefix of another, some differ by a
    // trailing space or by case, one is empty and one has bytes above 127.
    std::vector<std::string> names = {
        "STD_LOAD",
        "STD_TITLE",
        "STD_MAINMENU",
        "STD_HELP",
        "STD_ABOUT",
        "STD_OPTION",
        "STD_CHOOSELEVEL",
        "STD_EDITNAME",
        "STD_HIGHSCORE",
        "STD_GAMEPLAY",
        "STD_LOAD ",
        "\xE9t\xE9",
        "",
        "A",
        "STD_LOA",
        "STD_GAMEPLAY2",
        "a",
    };
    // Sorted with String's own operator<, the order that the neighbour check below also uses,
    // rather than that of std::string.
    std::vector<String> sorted;
    for (const std::string& n : names) {
        sorted.push_back(String(n.c_str()));
    }
    std::sort(sorted.begin(), sorted.end());
    // Near misses for the bisection: one space too many, a shorter prefix, another case, and names
    // that sort towards the ends of the list.
    const char* absent[] = {"STD_LOAD  ", "STD_LO", "Exit", "EXIT",
                            "_Exit",      "\xFF",   "zzz",  "STD_Load"};

    // The fixed seed makes a failing round come up again on the next run.
    std::mt19937 shuffle(12345);
    for (int round = 0; round < 200; ++round) {
        // Prefixes of each shuffle exercise every count from 1 upward.
        const size_t n = 1 + static_cast<size_t>(round) % names.size();
        std::shuffle(names.begin(), names.end(), shuffle);
        StateManager registry;
        std::vector<State*> added;
        for (size_t i = 0; i < n; ++i) {
            added.push_back(new ScriptedState(names[i].c_str(), &journal));
            ASSERT_TRUE(registry.AddState(added.back()));
            EXPECT_EQ(added.back()->owner, &registry);
        }
        ASSERT_EQ(registry.Count(), static_cast<int>(n));
        for (int i = 1; i < registry.Count(); ++i) {
            EXPECT_TRUE(registry.NameAt(i - 1) < registry.NameAt(i))
                << "round " << round << " at " << i;
        }
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(registry.FindState(names[i].c_str()), added[i])
                << "round " << round << " '" << names[i] << "'";
        }
        // Names beyond the prefix belong to no state in this round, so finding one would mean the
        // search stopped at a neighbour.
        for (size_t i = n; i < names.size(); ++i) {
            EXPECT_EQ(registry.FindState(names[i].c_str()), nullptr);
        }
        for (const char* name : absent) {
            EXPECT_EQ(registry.FindState(name), nullptr) << name;
        }
        // The full list can be compared with the sorted names only when every name was added.
        if (n == names.size()) {
            for (int i = 0; i < registry.Count(); ++i) {
                EXPECT_EQ(registry.NameAt(i), sorted[static_cast<size_t>(i)]);
            }
        }
    }
    EXPECT_EQ(StateManager().FindState("STD_LOAD"), nullptr);
}

TEST_F(StateManagerTest, CapacityGrowsToTwiceAndOne) {
    // A full registry grows to 2 * capacity + 1: 0, 1, 3, 7, 15. The eighth state no longer fits
    // in 7, so it brings the step to 15.
    const int expected[] = {1, 3, 3, 7, 7, 7, 7, 15, 15};
    for (int i = 0; i < 9; ++i) {
        Add(std::string(1, static_cast<char>('a' + i)).c_str());
        EXPECT_EQ(manager.Capacity(), expected[i]) << i;
    }
    // The first state must survive three regrowths in its place.
    EXPECT_EQ(manager.StateAt(0)->name, "a");
}

TEST_F(StateManagerTest, DuplicateNameDestroysTheOfferedState) {
    bool firstDestroyed = false;
    bool secondDestroyed = false;
    auto* first = new ScriptedState("STD_TITLE", &journal, &firstDestroyed);
    auto* second = new ScriptedState("STD_TITLE", &journal, &secondDestroyed);
    ASSERT_TRUE(manager.AddState(first));
    // A refused duplicate is deleted by AddState, so the caller gives up the pointer whatever the
    // result and must not use it after false.
    EXPECT_FALSE(manager.AddState(second));
    EXPECT_TRUE(secondDestroyed);
    EXPECT_FALSE(firstDestroyed);
    EXPECT_EQ(manager.Count(), 1);
    EXPECT_EQ(manager.FindState("STD_TITLE"), first);

    // The very state offered again stays registered and alive.
    EXPECT_FALSE(manager.AddState(first));
    EXPECT_FALSE(firstDestroyed);
    EXPECT_EQ(manager.FindState("STD_TITLE"), first);
    EXPECT_FALSE(manager.AddState(nullptr));
    EXPECT_EQ(manager.Count(), 1);
}

TEST_F(StateManagerTest, ClearAndDestructionDestroyEveryState) {
    bool destroyed[3] = {};
    {
        // The inner block ends the manager's life inside the test, so the flags can be checked
        // after its destructor has run.
        StateManager owner;
        owner.AddState(new ScriptedState("A", &journal, &destroyed[0]));
        owner.AddState(new ScriptedState("B", &journal, &destroyed[1]));
        ASSERT_TRUE(owner.SetStartState("B"));
        owner.Update(1.0f, 0);
        EXPECT_TRUE(owner.Clear());
        EXPECT_TRUE(destroyed[0] && destroyed[1]);
        EXPECT_EQ(owner.Count(), 0);
        EXPECT_EQ(owner.Capacity(), 0);
        EXPECT_EQ(owner.current, nullptr);
        // Clear goes back to the state of a new manager, where entering is still due, so that the
        // next start state gets its Enter.
        EXPECT_EQ(owner.enterPending, 1);
        EXPECT_FLOAT_EQ(owner.totalTime, 0.0f);
        EXPECT_EQ(owner.FindState("A"), nullptr);

        EXPECT_TRUE(owner.AddState(new ScriptedState("C", &journal, &destroyed[2])));
        EXPECT_FALSE(destroyed[2]);
    }
    EXPECT_TRUE(destroyed[2]);
}

// The manager keeps the clock's reading and leaves the random numbers
// alone: only a game seeds them, with a seed drawn from the manager, and no
// two draws of a run give the same seed, even within one millisecond.
TEST_F(StateManagerTest, SeedComesFromTheTickCountAndGamesDrawTheirsFromIt) {
    platform::headless::AdvanceClock(48611);
    SeedRandom(7u);
    const int first = Random();
    // Seeding again rewinds the generator. If building the manager had seeded it or drawn from it,
    // the next Random would differ from first.
    SeedRandom(7u);
    StateManager seeded;
    EXPECT_EQ(seeded.seed, 48611u);
    EXPECT_EQ(Random(), first);  // not reseeded
    const uint32_t a = seeded.DrawGameSeed();
    const uint32_t b = seeded.DrawGameSeed();
    EXPECT_NE(a, b);
    // The draws are counted per manager, not globally: the clock has not moved, and the new
    // manager's first draw equals the first one's.
    StateManager again;  // the same clock reading gives the same draws
    EXPECT_EQ(again.DrawGameSeed(), a);
}

}  // namespace
