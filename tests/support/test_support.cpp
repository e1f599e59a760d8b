/*
 * Gives a test a scratch current folder and freshly reset game state, then restores the previous
 * folder and deletes the scratch one. The current folder is shared by the whole process, and
 * linkGameAsset and traceWholeStage create entries in it by relative name, so they belong after
 * SetUp. A traced run goes through the simulation driver into a file there, which is read back as
 * the result.
 */
#include "test_support.h"

#include "sim.h"

#include "app/world.h"
#include "platform/headless/headless.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

void WorldTest::SetUp() {
    previousDir = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "veskaria-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards. A failure
    // leaves dir empty, and TearDown then deletes nothing.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot create a temporary folder";
    dir = pattern;
    ASSERT_EQ(chdir(dir.c_str()), 0);
    headlessReset();
    resetWorld();
}

void WorldTest::TearDown() {
    if (!previousDir.empty()) {
        [[maybe_unused]] int rc = chdir(previousDir.c_str());
    }
    // Deletion removes symbolic links without following them, so linked game assets survive.
    if (!dir.empty()) {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

void writeFile(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(out.good()) << "cannot write " << path;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string &path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool linkGameAsset(const std::string &name) {
#ifdef VESKARIA_GAME_DIR
    fs::path source = fs::path(VESKARIA_GAME_DIR) / name;
    std::error_code ec;
    if (!fs::exists(source, ec))
        return false;
    if (fs::is_directory(source, ec))
        fs::create_directory_symlink(source, name, ec);
    else
        fs::create_symlink(source, name, ec);
    // ec holds the outcome of the link call alone; a name already present in the folder also gives
    // false.
    return !ec;
#else
    (void)name;
    return false;
#endif
}

std::string hexBytes(const std::string &bytes) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Without the cast a signed char 0x80 would widen to FFFFFF80 and be cut to FFF by the
        // buffer.
        std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(bytes[i]));
        if (i)
            out += ' ';
        out += buf;
    }
    return out;
}

std::string silentWav(uint32_t sampleRate, int bits, uint32_t dataBytes) {
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const uint16_t blockAlign = static_cast<uint16_t>(bits / 8);
    // 8-bit samples are unsigned: silence is 128.
    const char silence = bits == 8 ? char(128) : '\0';
    // The RIFF size omits its own first 8 bytes: 44 of header less 8 is 36. At 44100 Hz and 16
    // bits, blockAlign is 2 and the byte rate 88200, so 88200 data bytes last one second.
    return "RIFF" + le32(36 + dataBytes) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) + le32(sampleRate) +
           le32(sampleRate * blockAlign) + le16(blockAlign) + le16(static_cast<uint16_t>(bits)) + "data" +
           le32(dataBytes) + std::string(dataBytes, silence);
}

std::string traceWholeStage(int stage, int weapon, long frames, int every, std::string *end) {
    SimOptions options;
    std::string error;
    if (!parseSimInput("1-100000 z\n", &options, &error)) {
        ADD_FAILURE() << error;
        return "";
    }
    options.stage = stage;
    options.weapon = weapon;
    options.invulnerable = true;
    options.frames = frames;
    options.tracePath = "trace.jsonl";
    options.traceEvery = every;
    if (runSim(options, end) != 0) {
        ADD_FAILURE() << "the driver could not run stage " << stage;
        return "";
    }
    // A track decoded whole as it is loaded holds the game up for a fraction of a second.
    for (int k = 0; k < headlessSoundLoadCount(); ++k) {
        const SoundState s = headlessSoundLoad(k);
        const std::string file = s.file;
        // The length test comes first because size() - 4 would wrap on a shorter name and make
        // compare throw.
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0 && !s.streamed)
            ADD_FAILURE() << file << " was loaded without streaming in stage " << stage;
    }
    return readFile("trace.jsonl");
}
