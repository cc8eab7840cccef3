#include "engine/platform/RecordFile.h"
#include "engine/platform/Storage.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <map>

namespace engine {
namespace {

using namespace std::string_literals;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "petalia-storage-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path), {}));
    }

    std::filesystem::path path;
};

TEST(RecordCodec, EncodesTheBigEndianByteCountThenTheBytes) {
    EXPECT_EQ(encodeRecord(""), "\0\0"s);
    EXPECT_EQ(encodeRecord("1|"), "\0\x02"s + "1|");
    // "꽃" is three bytes of UTF-8: the count is bytes, not characters.
    EXPECT_EQ(encodeRecord("꽃"), "\0\x03"s + "꽃");
    const std::string long300(300, 'a');
    EXPECT_EQ(encodeRecord(long300), "\x01\x2C"s + long300);
}

TEST(RecordCodec, RefusesTextsThatCannotBeReadBack) {
    EXPECT_TRUE(encodeRecord(std::string(kMaxRecordBytes, 'x')).has_value());
    EXPECT_FALSE(encodeRecord(std::string(kMaxRecordBytes + 1, 'x')).has_value());
    EXPECT_FALSE(encodeRecord("\xC3"s).has_value());
}

TEST(RecordCodec, DecodesWellFormedRecordsAndRejectsTheRest) {
    const std::map<std::string, std::optional<std::string>> cases = {
        {""s, std::nullopt},                        // empty file
        {"\0"s, std::nullopt},                      // half a count
        {"\0\x05"s + "abc", std::nullopt},          // fewer bytes than announced
        {"\0\x03"s + "ab", std::nullopt},           // exactly one byte short
        {"\x01\x00"s + std::string(255, 'x'), std::nullopt},  // one short of 256: the high byte counts
        {"\x01\x00"s + std::string(256, 'x'), std::string(256, 'x')},
        {"\0\x03"s + "abc", "abc"s},                // exactly as announced
        {"\0\x02"s + "\xED\xA0", std::nullopt},     // a lone surrogate is not UTF-8
        {"\0\x02"s + "\xC0\xAF", std::nullopt},     // overlong form
        {"\0\0"s, ""s},                             // an empty text is a valid record
        {"\0\x02"s + "0|", "0|"s},
        {"\0\x02"s + "1|trailing", "1|"s},          // bytes after the record are ignored
        {"\0\x06"s + "꽃집", "꽃집"s},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(decodeRecord(bytes), expected) << "bytes of size " << bytes.size();
    }
}

TEST(RecordCodec, RoundTripsTheLargestRecord) {
    const std::string text(kMaxRecordBytes, 'z');
    EXPECT_EQ(decodeRecord(*encodeRecord(text)), text);
}

TEST(FileStorage, ReadsWhatItWroteAndReportsMissingOrBrokenFiles) {
    const TempFolder temp;
    const FileStorage storage(temp.path / "app");
    EXPECT_EQ(storage.readRecord("options").status, RecordStatus::Missing);

    ASSERT_TRUE(storage.writeRecord("options", "0|"));
    EXPECT_EQ(temp.get("app/options"), "\0\x02"s + "0|");
    const RecordRead read = storage.readRecord("options");
    EXPECT_EQ(read.status, RecordStatus::Ok);
    EXPECT_EQ(read.text, "0|");

    temp.put("app/empty", "");
    temp.put("app/truncated", "\0\x09"s + "12345");
    EXPECT_EQ(storage.readRecord("empty").status, RecordStatus::Malformed);
    EXPECT_EQ(storage.readRecord("truncated").status, RecordStatus::Malformed);
}

TEST(FileStorage, AnOversizeTextIsNeverWrittenHalf) {
    const TempFolder temp;
    const FileStorage storage(temp.path);
    ASSERT_TRUE(storage.writeRecord("custno", "123456789"));
    EXPECT_FALSE(storage.writeRecord("custno", std::string(kMaxRecordBytes + 1, '9')));
    EXPECT_EQ(storage.readRecord("custno").text, "123456789");
    EXPECT_EQ(temp.entries(), 1U);
}

TEST(FileStorage, ReadsOnlyTheRecordOfAnOverlongFile) {
    const TempFolder temp;
    const FileStorage storage(temp.path);
    temp.put("big", *encodeRecord("ok") + std::string(200000, '#'));
    EXPECT_EQ(storage.readRecord("big").text, "ok");
    EXPECT_FALSE(storage.readBytes("big", 1000).has_value());
    EXPECT_EQ(storage.readBytes("big", 200004)->size(), 200004U);
}

TEST(FileStorage, NamesThatCouldLeaveTheFolderAreRefused) {
    const TempFolder temp;
    const FileStorage storage(temp.path / "inner");
    for (const std::string& name : {""s, "."s, ".."s, "../escape"s, "a/b"s, "a\\b"s, "a\0b"s, std::string(256, 'n')}) {
        EXPECT_FALSE(storage.pathOf(name).has_value()) << name;
        EXPECT_FALSE(storage.writeRecord(name, "x")) << name;
        EXPECT_EQ(storage.readRecord(name).status, RecordStatus::InvalidName) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(temp.path / "escape"));
    EXPECT_TRUE(storage.pathOf("com.example.Game.data").has_value());
}

TEST(FileStorage, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    const TempFolder temp;
    const FileStorage storage(temp.path);
    ASSERT_TRUE(storage.writeRecord("state", "old"));

    // The kernel refuses writes past the file-size limit: a real disk failure in the middle of a write.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = storage.writeRecord("state", std::string(5000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(written);
    EXPECT_EQ(storage.readRecord("state").text, "old");
    EXPECT_EQ(temp.entries(), 1U);
}

TEST(StorageFolder, FollowsTheDesktopDataHomeRules) {
    struct Case {
        std::map<std::string, std::string> env;
        std::optional<std::filesystem::path> expected;
    };
    const std::vector<Case> cases = {
        {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}, "/data/app.id"},
        {{{"HOME", "/home/u"}}, "/home/u/.local/share/app.id"},
        {{{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/home/u"}}, "/home/u/.local/share/app.id"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/app.id"},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        const EnvironmentLookup env = [&](std::string_view name) -> std::optional<std::string> {
            const auto it = c.env.find(std::string(name));
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(chooseStorageFolder(env, "app.id"), c.expected);
    }
    const EnvironmentLookup home = [](std::string_view) { return std::optional<std::string>("/h"); };
    EXPECT_FALSE(chooseStorageFolder(home, "../other").has_value());
}

}  // namespace
}  // namespace engine
