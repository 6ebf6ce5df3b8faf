// A game session's save: one game per save, and a fresh save that removes only a save of ours.
#include "app/GameSession.h"

#include "platform/store/ProgressStore.h"
#include "platform/store/TempFolder.h"

#include <gmock/gmock.h>
#include <unistd.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Opens game sessions on files in a temporary folder and checks who may use a save and what a
// fresh start may delete. A session holds its save for as long as the object lives, so the tests
// reset the pointer before they open the same save again. A refused open returns an empty pointer
// and puts its reason into the message list.
SessionOptions onSave(const std::filesystem::path& save, bool fresh = false) {
    SessionOptions o;
    o.savePath = save;
    o.freshSave = fresh;
    return o;
}

TEST(GameSessionTest, ASecondGameOnASaveInUseIsToldAndStopsWithoutTouchingIt) {
    const TempFolder folder;
    const auto save = folder / "progress.sqlite";
    std::vector<std::string> messages;
    auto first = GameSession::open(onSave(save), messages);
    ASSERT_TRUE(first);
    first->store().setInt("Dinheiro", 30000);
    ASSERT_TRUE(first->store().commit());

    // Even asked for a fresh save, the second game removes nothing.
    for (const bool fresh : {false, true}) {
        // Emptied in each round so that exactly one message can be expected below.
        messages.clear();
        // Both sessions live in this test's process, so the id in the message is its own: the lock
        // also keeps out a second session of the same process.
        EXPECT_FALSE(GameSession::open(onSave(save, fresh), messages));
        EXPECT_THAT(messages,
                    ElementsAre("progress store " + save.string() + " cannot be used: it is in use by another game (process " +
                                std::to_string(::getpid()) + "); this game stops so that neither game overwrites the other's progress"));
    }
    // Written after the refusals and without a commit. Reading 30001 later shows that the first
    // game could go on and that ending a session saves what is pending.
    first->store().setInt("Dinheiro", 30001);
    first.reset();

    messages.clear();
    auto again = GameSession::open(onSave(save), messages);
    ASSERT_TRUE(again) << "the lock goes with the game";
    EXPECT_EQ(again->store().getInt("Dinheiro"), 30001);
}

// The save is the file, not its name: a hard link under another name is the same save, and an
// unreadable save reached through a link is kept aside and started afresh where it really is,
// so a second game on the link or on the file is told it is in use.
TEST(GameSessionTest, AHardLinkOrALinkedUnreadableSaveIsStillOneGamePerSave) {
    const TempFolder folder;
    const auto save = folder / "progress.sqlite";
    std::vector<std::string> messages;
    GameSession::open(onSave(save), messages)->store().setInt("Dinheiro", 5);
    std::filesystem::create_hard_link(save, folder / "other-name.sqlite");
    auto first = GameSession::open(onSave(save), messages);
    ASSERT_TRUE(first);
    messages.clear();
    EXPECT_FALSE(GameSession::open(onSave(folder / "other-name.sqlite"), messages));
    EXPECT_THAT(messages, ElementsAre(HasSubstr("cannot be used: it is in use by another game")));
    first.reset();

    writeBytes(folder / "real.sqlite", "not a save");
    std::filesystem::create_symlink(folder / "real.sqlite", folder / "link.sqlite");
    messages.clear();
    auto linked = GameSession::open(onSave(folder / "link.sqlite"), messages);
    ASSERT_TRUE(linked);
    EXPECT_THAT(messages, ElementsAre(HasSubstr("could not be read")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.sqlite"));  // the link still leads to the save
    for (const char* name : {"link.sqlite", "real.sqlite"}) {
        SCOPED_TRACE(name);
        messages.clear();
        EXPECT_FALSE(GameSession::open(onSave(folder / name), messages));
        EXPECT_THAT(messages, ElementsAre(HasSubstr("cannot be used: it is in use by another game")));
    }
}

TEST(GameSessionTest, AFreshSaveRemovesOnlyASaveOfOurs) {
    const TempFolder folder;
    const auto save = folder / "progress.sqlite";
    std::vector<std::string> messages;
    // The unnamed session ends with this statement, which saves the 5 and frees the file for the
    // next open.
    GameSession::open(onSave(save), messages)->store().setInt("Dinheiro", 5);
    auto fresh = GameSession::open(onSave(save, true), messages);
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->store().hasKey("Dinheiro"));
    fresh.reset();

    const auto notes = folder / "notes.txt";
    writeBytes(notes, "not a save\n");
    messages.clear();
    EXPECT_FALSE(GameSession::open(onSave(notes, true), messages));
    EXPECT_THAT(messages, ElementsAre(HasSubstr("notes.txt is not a save of this game, so it was not removed")));
    EXPECT_EQ(readBytes(notes), "not a save\n");
}

}  // namespace
