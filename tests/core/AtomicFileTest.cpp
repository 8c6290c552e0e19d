// What a whole-file write may replace: only the entry under the name itself, and only
// the kinds the caller allows. Links are never written through, and nothing is left
// behind by a write that fails or throws.
#include "core/AtomicFile.h"

#include "support/HostileFiles.h"

#include <optional>
#include <stdexcept>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a path that is missing or is not a
// readable file compares as empty content; checks against "new", "old" or "other" therefore also
// fail when the name is absent.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Succeeds only if the open works and every byte of the text is written in one call; WriteOnly
// creates the file or truncates an existing one.
bool WriteText(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Lists every name in the folder except . and .., hidden and system entries included, so a fifo or
// a leftover temporary file shows up when two listings are compared.
QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

// Kinds of entry put at the target name before the write; each has one row in the case table
// below.
enum class TPlanted { Nothing, File, LinkToFile, LinkToPipe, DanglingLink, Pipe, Folder };

TEST(AtomicFile, ReplacesOnlyWhatTheCallerAllows) {
    using R = TReplace;
    using P = TPlanted;
    // One row per planted kind, holding the expected result under each of the three TReplace
    // values. A link to a file is replaced under FileOrLink but refused under RegularFile and
    // Nothing; Nothing succeeds only when the name is free.
    const struct {
        P planted;
        bool regularFile, fileOrLink, nothing; // whether the write succeeds
    } cases[] = {
        {P::Nothing, true, true, true},        {P::File, true, true, false},
        {P::LinkToFile, false, true, false},   {P::LinkToPipe, false, true, false},
        {P::DanglingLink, false, true, false}, {P::Pipe, false, false, false},
        {P::Folder, false, false, false},
    };
    for (const auto& c : cases) {
        // Each planted kind runs against all three replace modes, so seven rows give twenty-one
        // combinations.
        for (auto [replace, expected] : {std::pair{R::RegularFile, c.regularFile},
                                         {R::FileOrLink, c.fileOrLink},
                                         {R::Nothing, c.nothing}}) {
            // A failure names its combination by the integer values of the two enums.
            SCOPED_TRACE(testing::Message()
                         << "planted " << int(c.planted) << ", replace " << int(replace));
            // A fresh folder per combination, so entries planted for one case never meet the next.
            QTemporaryDir dir;
            const QString path = dir.filePath("target");
            const QString other = dir.filePath("other");
            ASSERT_TRUE(WriteText(other, "other"));
            // This pipe exists in every case, not only for LinkToPipe, so each kind of target is
            // checked for not opening it.
            TFifoGuard pipe(dir.filePath("pipe"));
            ASSERT_TRUE(pipe.Made());
            // Constructed only in the Pipe case, where the fifo sits at the target name itself.
            std::optional<TFifoGuard> pipeAsTarget;
            switch (c.planted) {
            case P::Nothing:
                break;
            case P::File:
                ASSERT_TRUE(WriteText(path, "old"));
                break;
            case P::LinkToFile:
                ASSERT_TRUE(QFile::link(other, path));
                break;
            case P::LinkToPipe:
                ASSERT_TRUE(QFile::link(dir.filePath("pipe"), path));
                break;
            case P::DanglingLink:
                // The link points at a name that does not exist; the check after the write shows
                // it was not created through the link.
                ASSERT_TRUE(QFile::link(dir.filePath("missing"), path));
                break;
            case P::Pipe:
                ASSERT_TRUE(pipeAsTarget.emplace(path).Made());
                break;
            case P::Folder:
                ASSERT_TRUE(QDir().mkdir(path));
                break;
            }
            // Taken after planting, so a refused write must leave exactly these names, with no
            // temporary file among them.
            const QStringList before = Entries(dir.path());
            EXPECT_EQ(WriteFileAtomically(path, QByteArrayView("new"), {.Replace = replace}),
                      expected);
            // Per the failure message, Released means the pipe was opened. Neither the side pipe
            // nor a pipe planted at the target may be opened.
            EXPECT_FALSE(pipe.Released() || (pipeAsTarget && pipeAsTarget->Released()))
                << "a pipe was opened";
            // Whatever a link pointed to is untouched either way.
            EXPECT_EQ(ReadAll(other), "other");
            EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
            if (expected) {
                // On success the name holds the new bytes and is no longer a link: a planted link
                // was replaced itself, not followed.
                EXPECT_FALSE(QFileInfo(path).isSymLink());
                EXPECT_EQ(ReadAll(path), "new");
            } else {
                // On failure nothing was added or removed, and a planted file keeps its old bytes.
                EXPECT_EQ(Entries(dir.path()), before);
                if (c.planted == P::File) {
                    EXPECT_EQ(ReadAll(path), "old");
                }
            }
            // Whatever the outcome, the side pipe is still a fifo.
            EXPECT_TRUE(IsFifo(dir.filePath("pipe")));
        }
    }
}

TEST(AtomicFile, KeepsThePermissionsOfTheFileItReplaces) {
    QTemporaryDir dir;
    const QString path = dir.filePath("shot.png");
    ASSERT_TRUE(WriteText(path, "old"));
    // Mode 0640 differs from what a newly created file would usually get, so the check shows it
    // was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(path, QByteArrayView("new")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type
    // bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// This uses the writer-callback form. The callback writes part of the data, then throws. The
// exception must reach the caller, and neither the target nor a temporary entry may remain.
TEST(AtomicFile, AWriterThatThrowsLeavesNothingBehind) {
    QTemporaryDir dir;
    const QString path = dir.filePath("shot.png");
    EXPECT_THROW(WriteFileAtomically(path,
                                     [](QIODevice& device) -> bool {
                                         device.write("part");
                                         throw std::runtime_error("encoder failed");
                                     }),
                 std::runtime_error);
    // The folder was empty before the call, so empty afterwards means no partial file was left.
    EXPECT_TRUE(Entries(dir.path()).isEmpty());
}

// Writes larger than the buffer go straight through; small ones are gathered. Both
// arrive whole and in order.
TEST(AtomicFile, LargeAndSmallWritesArriveInOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath("data.bin");
    QByteArray expected;
    ASSERT_TRUE(WriteFileAtomically(path, [&](QIODevice& device) {
        // Pieces 0, 7, 14 up to 294 are 70000 bytes each (43 pieces). The other 257 are 13 bytes
        // each, for 3013341 bytes in all. Each piece is filled with a letter cycling a to z, so
        // lost or reordered data changes the file. A short write makes the callback return false.
        for (int i = 0; i < 300; ++i) {
            const QByteArray piece(i % 7 == 0 ? 70000 : 13, char('a' + i % 26));
            expected += piece;
            if (device.write(piece) != piece.size()) return false;
        }
        return true;
    }));
    EXPECT_EQ(ReadAll(path), expected);
}

} // namespace
