// File and memory streams, the little-endian field helpers, and saves that
// survive a failed write, a crash or a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/TestScratch.h"
#include "util/Stream.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// Gives each test its own empty Data folder and removes it afterwards. Files are prepared and
// checked through standard streams rather than the streams under test, so a fault shared by the
// reader and the writer cannot cancel itself out.
class UtilStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = kit::FreshScratchFolder("stream");
        fs::create_directories(root / "Data");
    }
    void TearDown() override { fs::remove_all(root); }

    // A file under root/Data in game notation.
    String GamePath(const std::string& name) const {
        // The folder part goes through GameNotation too, so the streams have to map the whole path
        // back to a host path, not just the last name.
        return String(kit::GameNotation((root / "Data").string() + "/" + name).c_str());
    }

    fs::path DataFile(const std::string& name) const { return root / "Data" / name; }

    static void WriteRaw(const fs::path& p, const Bytes& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    static Bytes ReadRaw(const fs::path& p) {
        // A file that cannot be opened also gives an empty result, so a test that expects empty
        // content should check by other means that the file exists.
        std::ifstream in(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Every name in Data, to see that nothing but the expected files is there.
    std::vector<std::string> VisibleNames() const {
        std::vector<std::string> names;
        // Names with a leading dot are skipped because a killed child has no chance to remove its
        // temporary. Directory order is unspecified, so comparing this list with a literal works
        // only while a single name is expected.
        for (const auto& e : fs::directory_iterator(root / "Data")) {
            const std::string n = e.path().filename().string();
            if (n[0] != '.') {
                names.push_back(n);
            }
        }
        return names;
    }

    // Counts dot names as well, which makes it the check for leftover temporaries; VisibleNames
    // would miss them.
    size_t EntryCount() const {
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(root / "Data"), fs::directory_iterator()));
    }

    fs::path root;
};

TEST_F(UtilStreamTest, InStreamOpenReadSeekClose) {
    FileInStream missing(GamePath("Missing.dat"));
    EXPECT_FALSE(missing.IsOpen());
    // Closing a stream that never opened counts as success, so callers may close without asking
    // IsOpen first.
    EXPECT_TRUE(missing.Close());
    uint8_t buffer[8] = {};
    EXPECT_EQ(missing.Read(buffer, 4), 0);

    WriteRaw(DataFile("Two.bin"), {0xAB, 0xCD});
    FileInStream in(GamePath("TWO.BIN"));
    ASSERT_TRUE(in.IsOpen());
    // Asking for 4 bytes of a 2-byte file is not an error: the count that was really read comes
    // back, and the next call at the end gives 0.
    EXPECT_EQ(in.Read(buffer, 4), 2);
    EXPECT_EQ(buffer[0], 0xAB);
    EXPECT_EQ(buffer[1], 0xCD);
    EXPECT_EQ(in.Read(buffer, 4), 0);
    // Seeking has to work after the end was reached. From offset 1 just one byte is left, 0xCD,
    // and it lands at the front of the buffer.
    ASSERT_TRUE(in.Seek(1));
    EXPECT_EQ(in.Read(buffer, 4), 1);
    EXPECT_EQ(buffer[0], 0xCD);
    EXPECT_TRUE(in.Close());
    EXPECT_FALSE(in.IsOpen());
    EXPECT_TRUE(in.Close());
    // After Close the two calls differ: a second Close succeeds, while Seek fails for want of a
    // file.
    EXPECT_FALSE(in.Seek(0));

    FileInStream later;
    EXPECT_FALSE(later.IsOpen());
    EXPECT_TRUE(later.Open(GamePath("two.bin")));
}

TEST_F(UtilStreamTest, OutStreamReplacesTheFileOnClose) {
    // The old content is longer than the new on purpose: writing 3 bytes over 100 in place would
    // leave 97 old bytes at the end.
    WriteRaw(DataFile("Score.dat"), Bytes(100, 0x11));
    const String path = GamePath("SCORE.DAT");  // found without regard to case
    FileOutStream out(path);
    ASSERT_TRUE(out.IsOpen());
    const uint8_t fresh[3] = {1, 2, 3};
    EXPECT_EQ(out.Write(fresh, 3), 3);
    // Until Close the old version is what a reader sees.
    EXPECT_EQ(ReadRaw(DataFile("Score.dat")), Bytes(100, 0x11));
    EXPECT_TRUE(out.Close());
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(ReadRaw(DataFile("Score.dat")), (Bytes{1, 2, 3}));
    EXPECT_EQ(EntryCount(), 1u);  // no temporary left behind
    EXPECT_TRUE(out.Close());

    // An empty save empties the file.
    ASSERT_TRUE(out.Open(path));
    // The same object is used again after its Close. Nothing is written in between, yet Close must
    // still replace the three bytes with an empty file.
    EXPECT_TRUE(out.Close());
    EXPECT_TRUE(ReadRaw(DataFile("Score.dat")).empty());
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(UtilStreamTest, OutStreamCreatesAndKeepsPermissions) {
    {
        FileOutStream out(GamePath("New.dat"));
        ASSERT_TRUE(out.IsOpen());
        WriteInt32(out, 7);
    }  // the destructor closes and keeps the file
    EXPECT_EQ(ReadRaw(DataFile("New.dat")), (Bytes{7, 0, 0, 0}));

    // With the common umask of 022 a newly created file would get 0644, so 0640 can only be there
    // after the save if it was carried over from the replaced file.
    ASSERT_EQ(::chmod(DataFile("New.dat").c_str(), 0640), 0);
    FileOutStream again(GamePath("new.dat"));
    ASSERT_TRUE(again.IsOpen());
    EXPECT_TRUE(again.Close());
    struct stat st;
    ASSERT_EQ(::stat(DataFile("New.dat").c_str(), &st), 0);
    // The mask drops the file type bits that stat reports in the same field.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // The parent folder does not exist and is not created for the caller. The stream stays closed,
    // takes 0 bytes and still closes without an error.
    FileOutStream nowhere(GamePath("NoFolder\\x.dat"));
    EXPECT_FALSE(nowhere.IsOpen());
    EXPECT_EQ(nowhere.Write("x", 1), 0);
    EXPECT_TRUE(nowhere.Close());
}

// Saves in a child process so the failure or the kill cannot touch the test.
// The old file must come through whole, and no second file may appear
// under its name.
TEST_F(UtilStreamTest, InterruptedOrFailedSaveKeepsTheOldFile) {
    // The first two endings never reach Close, one by leaving the process and one by SIGKILL. The
    // third does reach it, and Close has to report the failure.
    enum class Ending { ExitBeforeClose, KilledWhileOpen, WriteFails };
    const Ending endings[] = {Ending::ExitBeforeClose, Ending::KilledWhileOpen, Ending::WriteFails};
    Bytes old(5000);
    for (size_t i = 0; i < old.size(); ++i) {
        // The product is cut to its low byte, so byte 37 is 259 - 256 = 3. The varying pattern and
        // the length of 5000 make any mix with the child's 3000 bytes of 0xEE visible.
        old[i] = static_cast<uint8_t>(i * 7);
    }
    for (Ending ending : endings) {
        SCOPED_TRACE(static_cast<int>(ending));
        // Each ending starts from an empty folder, since the hidden temporary of a killed child
        // would otherwise spoil the entry count of a later round.
        fs::remove_all(root / "Data");
        fs::create_directories(root / "Data");
        WriteRaw(DataFile("Continue.dat"), old);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        // From here the child leaves only through _exit, which runs no destructors and flushes no
        // inherited stdio buffers. A normal return would go on running the tests a second time.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            if (ending == Ending::WriteFails) {
                // Files may not grow past 1 KiB: the write fails with EFBIG.
                ::signal(SIGXFSZ, SIG_IGN);
                // Soft and hard limit are both 1024 bytes, well under the 3000 written below.
                // SIGXFSZ has to be ignored first, because its default action would end the child
                // before Close could return false.
                struct rlimit limit = {1024, 1024};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            FileOutStream out(GamePath("continue.DAT"));
            if (!out.IsOpen()) {
                ::_exit(2);
            }
            const Bytes part(3000, 0xEE);
            // The count returned is left alone, as the verdict in the failing case comes from
            // Close.
            out.Write(part.data(), static_cast<int>(part.size()));
            switch (ending) {
                case Ending::ExitBeforeClose:
                    ::_exit(0);
                case Ending::KilledWhileOpen:
                    // One byte tells the parent that the write was made and the stream is still
                    // open, so the kill cannot come too early.
                    if (::write(ready[1], "r", 1) != 1) {
                        ::_exit(3);
                    }
                    ::pause();
                    ::_exit(4);
                // Success of Close would be the fault here, so it maps to exit code 5 and a
                // reported failure maps to 0.
                case Ending::WriteFails:
                    ::_exit(out.Close() ? 5 : 0);
            }
        }
        ::close(ready[1]);
        if (ending == Ending::KilledWhileOpen) {
            char c = 0;
            // Blocks until the child is ready. The parent has closed its own writing end, so a
            // child that died early gives end of file and a failed assertion instead of a hang.
            ASSERT_EQ(::read(ready[0], &c, 1), 1);
            ::kill(child, SIGKILL);
        }
        ::close(ready[0]);
        int status = 0;
        // Waiting comes before the file checks, so that the child is surely gone when the folder
        // is inspected.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (ending == Ending::KilledWhileOpen) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            // A nonzero code names the step: 2 the stream did not open, 5 Close claimed success.
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        EXPECT_EQ(ReadRaw(DataFile("Continue.dat")), old);
        EXPECT_EQ(VisibleNames(), std::vector<std::string>{"Continue.dat"});
        FileInStream in(GamePath("CONTINUE.DAT"));
        ASSERT_TRUE(in.IsOpen());
        // One byte more than expected is offered, so a file that had grown would show in the
        // count.
        Bytes seen(old.size() + 1);
        EXPECT_EQ(in.Read(seen.data(), static_cast<int>(seen.size())),
                  static_cast<int>(old.size()));
        seen.resize(old.size());
        EXPECT_EQ(seen, old);
        // Only this ending lets the stream run its own cleanup. After the other two a hidden
        // temporary may remain, which is why they are held to VisibleNames alone.
        if (ending == Ending::WriteFails) {
            EXPECT_EQ(EntryCount(), 1u);  // a failed save cleans up after itself
        }
    }
}

TEST(UtilFields, LittleEndianBytes) {
    MemoryOutStream out;
    EXPECT_TRUE(WriteInt32(out, 0x12345678));
    EXPECT_TRUE(WriteInt32(out, -1));
    // Written as a difference because 2147483648 does not fit an int, so the minimum has no direct
    // int literal.
    EXPECT_TRUE(WriteInt32(out, -2147483647 - 1));
    EXPECT_TRUE(WriteFloat(out, 1.0f));
    EXPECT_TRUE(WriteFloat(out, -2.5f));
    // Five fields of four bytes, lowest byte first. 1.0f has the bits 0x3F800000 and so ends in 80
    // 3F; -2.5f is 0xC0200000 and ends in 20 C0.
    const Bytes expected = {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00,
                            0x00, 0x80, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0};
    EXPECT_EQ(out.Bytes(), expected);

    MemoryInStream in(expected.data(), expected.size());
    int32_t i = 0;
    float f = 0.0f;
    ASSERT_TRUE(ReadInt32(in, &i));
    EXPECT_EQ(i, 0x12345678);
    ASSERT_TRUE(ReadInt32(in, &i));
    EXPECT_EQ(i, -1);
    ASSERT_TRUE(ReadInt32(in, &i));
    EXPECT_EQ(i, -2147483647 - 1);
    ASSERT_TRUE(ReadFloat(in, &f));
    EXPECT_EQ(f, 1.0f);
    ASSERT_TRUE(ReadFloat(in, &f));
    EXPECT_EQ(f, -2.5f);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_FALSE(ReadInt32(in, &i));
}

TEST(UtilFields, ShortReads) {
    const uint8_t three[3] = {1, 2, 3};
    MemoryInStream in(three, sizeof three);
    int32_t value = 99;
    EXPECT_FALSE(ReadInt32(in, &value));
    // A field that cannot be filled still uses up what was there: the three bytes are gone after
    // the failed read.
    EXPECT_EQ(in.Remaining(), 0u);

    MemoryInStream partial(three, sizeof three);
    uint8_t buffer[8];
    EXPECT_EQ(partial.Read(buffer, 2), 2);
    EXPECT_EQ(partial.Remaining(), 1u);
    EXPECT_EQ(partial.Read(buffer, 8), 1);
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(partial.Read(buffer, 8), 0);
    // A negative count is answered with 0, like a read at the end.
    EXPECT_EQ(partial.Read(buffer, -1), 0);

    // With a null pointer the stated size of 10 is ignored and the stream is empty, so no read can
    // touch the pointer.
    MemoryInStream none(nullptr, 10);
    EXPECT_EQ(none.Remaining(), 0u);
    EXPECT_EQ(none.Read(buffer, 4), 0);
}

}  // namespace
