// The kit pieces both kits share: the .mqo reader, the text-file reader, Shift-JIS conversion,
// the keyboard-to-pad mapping and the seeded random generator; and the headless kit's contracts.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/mqo/mqo.h"
#include "platform/padmap.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Each test runs in a fresh temporary folder with a fresh headless kit.
class FolderTest : public ::testing::Test {
  protected:
    // The old working directory is saved before anything that can fail, because gtest runs
    // TearDown even after a fatal failure in here. The reset comes last, so a test starts with no
    // kit state left over from the one before.
    void SetUp() override {
        previous = std::filesystem::current_path();
        // A writable array and not a string literal: mkdtemp replaces the six X characters in
        // place.
        char pattern[] = "/tmp/veskaria-kit-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::filesystem::current_path(dir);
        headlessReset();
    }
    void TearDown() override {
        // The process steps out before the folder is deleted; otherwise its current directory
        // would no longer exist and later relative paths would fail.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path previous, dir;
};

// Binary mode keeps \r\n exactly as given, and the string's own length lets zero bytes through. A
// failed ASSERT in here returns only from this helper, so the calling test still runs on.
void writeFile(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

// Five vertices and three faces: a textured quad, a plain triangle and a two-point line. The
// damage cases below find fragments of this text by exact spelling, so rewording one breaks them:
// a failed find makes replace throw, and makes substr keep the whole, valid model.
const char *quadModel =
    "Metasequoia Document\r\n"
    "Format Text Ver 1.0\r\n"
    "\r\n"
    "Scene {\r\n\tpos 0 0 1500\r\n\tamb 0.250 0.250 0.250\r\n}\r\n"
    "Material 2 {\r\n"
    "\t\"ground\" shader(3) col(0.500 0.600 0.700 1.000) dif(0.800) amb(0.600) emi(0.100) spc(0.000) "
    "power(5.00) tex(\"ground.png\")\r\n"
    "\t\"plain\" col(1.000 0.000 0.000 0.500)\r\n"
    "}\r\n"
    "Object \"floor\" {\r\n"
    "\tvisible 15\r\n"
    "\tvertex 5 {\r\n"
    "\t\t-100.0 0.0 -100.0\r\n\t\t100.0 0.0 -100.0\r\n\t\t100.0 0.0 100.0\r\n\t\t-100.0 0.0 100.0\r\n"
    "\t\t0.0 50.0 0.0\r\n"
    "\t}\r\n"
    "\tface 3 {\r\n"
    "\t\t4 V(0 1 2 3) M(0) UV(0.00000 1.00000 1.00000 1.00000 1.00000 0.00000 0.00000 0.00000)\r\n"
    "\t\t3 V(0 1 4) M(1)\r\n"
    "\t\t2 V(0 4)\r\n"
    "\t}\r\n"
    "}\r\n"
    "Eof\r\n";

TEST(MqoReader, ReadsMaterialsVerticesFacesAndUvs) {
    MqoModel model;
    std::string error;
    ASSERT_TRUE(parseMqo(quadModel, std::strlen(quadModel), model, error)) << error;
    ASSERT_EQ(model.materials.size(), 2u);
    EXPECT_EQ(model.materials[0].name, "ground");
    EXPECT_FLOAT_EQ(model.materials[0].g, 0.6f);
    EXPECT_FLOAT_EQ(model.materials[0].emissive, 0.1f);
    EXPECT_EQ(model.materials[0].texture, "ground.png");
    EXPECT_EQ(model.materials[1].texture, "");
    EXPECT_FLOAT_EQ(model.materials[1].a, 0.5f);
    ASSERT_EQ(model.objects.size(), 1u);
    const MqoObject &floor = model.objects[0];
    // Coordinates lie flat, three to a vertex: 5 x 3 = 15. Index 13 is 4 x 3 + 1, the y of the
    // last vertex.
    EXPECT_EQ(floor.vertices.size(), 15u);
    EXPECT_FLOAT_EQ(floor.vertices[13], 50.0f);
    ASSERT_EQ(floor.faces.size(), 2u); // the two-sided line is not a drawable face
    EXPECT_EQ(floor.faces[0].count, 4);
    EXPECT_EQ(floor.faces[0].vertex[3], 3);
    // The file lists u and v in turn, (0 1) (1 1) (1 0) (0 0), and the reader splits them: u[1]
    // comes from the second pair, v[2] from the third.
    EXPECT_FLOAT_EQ(floor.faces[0].u[1], 1.0f);
    EXPECT_FLOAT_EQ(floor.faces[0].v[2], 0.0f);
    EXPECT_EQ(floor.faces[1].material, 1);
}

TEST(MqoReader, RejectsDamagedFilesWithAReason) {
    const std::string good = quadModel;
    struct Case {
        const char *what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not a model", "hello\nEof\n"},
        {"cut in the vertices", good.substr(0, good.find("100.0 0.0 100.0"))},
        {"no Eof", good.substr(0, good.find("Eof"))},
        {"vertex index out of range",
         [&] {
             // The model has vertices 0 to 4, so 9 points past the end.
             std::string s = good;
             s.replace(s.find("V(0 1 4)"), 8, "V(0 1 9)");
             return s;
         }()},
        {"material out of range",
         [&] {
             // Only the triangle uses M(1), and with two materials the valid indices are 0 and 1.
             std::string s = good;
             s.replace(s.find("M(1)"), 4, "M(7)");
             return s;
         }()},
        {"absurd vertex count",
         [&] {
             // The number is too large for a 32-bit integer, so a reader must neither wrap it nor
             // try to reserve that much.
             std::string s = good;
             s.replace(s.find("vertex 5"), 8, "vertex 99999999999");
             return s;
         }()},
        {"negative face count",
         [&] {
             std::string s = good;
             s.replace(s.find("face 3"), 6, "face -3");
             return s;
         }()},
        {"more faces announced than given",
         [&] {
             // Nine are announced but three are listed, so the closing brace arrives where a
             // fourth face is due.
             std::string s = good;
             s.replace(s.find("face 3"), 6, "face 9");
             return s;
         }()},
    };
    for (const Case &c : cases) {
        MqoModel model;
        std::string error;
        EXPECT_FALSE(parseMqo(c.text.data(), c.text.size(), model, error)) << c.what;
        // A refusal alone is not enough: the caller must also get a message.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

class TextFileTest : public FolderTest {};

TEST_F(TextFileTest, ReadsLinesByteExactAcrossLineEndsAndSeeks) {
    // 13 counts the characters without the terminator: 4 for the first line with its \r\n, 5 for
    // the second with its \n, and 4 for the last, which has no line end.
    writeFile("t.txt", std::string("ab\r\ncdef\nlast", 13));
    const int h = openTextFile("t.txt");
    ASSERT_NE(h, 0);
    char line[8];
    EXPECT_EQ(readLine(h, line, sizeof line), 2);
    EXPECT_STREQ(line, "ab");
    EXPECT_EQ(fileAtEnd(h), 0);
    // Offsets count raw bytes, line ends included: "cdef" starts at 4, so 5 lands on the d.
    seekFile(h, 5); // inside "cdef"
    EXPECT_EQ(readLine(h, line, sizeof line), 3);
    EXPECT_STREQ(line, "def");
    EXPECT_EQ(readLine(h, line, sizeof line), 4);
    EXPECT_STREQ(line, "last");
    EXPECT_EQ(fileAtEnd(h), 1);
    EXPECT_EQ(readLine(h, line, sizeof line), -1);
    closeFile(h);
}

TEST_F(TextFileTest, LongLinesAreCutToTheBufferAndMissingFilesGiveHandleZero) {
    writeFile("long.txt", std::string(300, 'x') + "\r\nnext\r\n");
    const int h = openTextFile("long.txt");
    char line[16];
    // The filler makes a stray write visible: the reads are told of 8 bytes, so index 8 must keep
    // its Z.
    std::memset(line, 'Z', sizeof line);
    EXPECT_EQ(readLine(h, line, 8), 7);
    EXPECT_EQ(line[7], '\0');
    EXPECT_EQ(line[8], 'Z'); // nothing written past the buffer we gave
    // The other 293 x's are dropped, not handed out as further lines.
    EXPECT_EQ(readLine(h, line, 8), 4);
    EXPECT_STREQ(line, "next");
    closeFile(h);

    EXPECT_EQ(openTextFile("missing.txt"), 0);
    // Handle 0 behaves like a file already at its end, so a read loop over a missing file stops at
    // once.
    EXPECT_EQ(readLine(0, line, 8), -1);
    EXPECT_EQ(fileAtEnd(0), 1);
    closeFile(0);
}

TEST(ShiftJis, ConvertsJapaneseAndSurvivesBrokenBytes) {
    char out[64];
    // "パッド設定" in code page 932
    const char sjis[] = "\x83\x70\x83\x62\x83\x68\x90\xdd\x92\xe8";
    // Five characters of three UTF-8 bytes each; the count leaves out the terminator.
    EXPECT_EQ(sjisToUtf8(sjis, out, sizeof out), 15);
    EXPECT_STREQ(out, "パッド設定");
    EXPECT_GT(sjisToUtf8("ok \x83", out, sizeof out), 2); // a cut-off double-byte character
    EXPECT_EQ(std::string(out).substr(0, 3), "ok ");
    char tiny[4];
    // Four bytes hold one converted character and the terminator.
    EXPECT_LE(sjisToUtf8(sjis, tiny, sizeof tiny), 3);
    EXPECT_LT(std::strlen(tiny), sizeof tiny); // never writes past the buffer it was given
}

TEST(PadMapping, KeysSetTheirBitsOnTheCombinedWordOnly) {
    headlessReset();
    headlessSetKey(44, 1);  // Z: button 1
    headlessSetKey(200, 1); // Up
    headlessSetKey(57, 1);  // Space: button 10
    // Button n sits at bit n + 3, so button 1 is bit 4 and button 10 is bit 13; Up is bit 3.
    EXPECT_EQ(readPad(PAD_KEY | PAD_1), (1 << 4) | (1 << 3) | (1 << 13));
    EXPECT_EQ(readPad(PAD_1), 0); // no joypad connected
    headlessSetPadConnected(1);
    headlessSetPadButtons(1 << 6);
    EXPECT_EQ(readPad(PAD_1), 1 << 6);
    EXPECT_EQ(readPad(PAD_KEY | PAD_1), (1 << 4) | (1 << 3) | (1 << 13) | (1 << 6));
    // The key and pad state is global and this test has no fixture, so it clears up after itself.
    headlessReset();
}

TEST(Random, RepeatsFromItsSeedAndCoversItsRange) {
    seedRandom(7);
    int first[32];
    for (int &v : first)
        v = randomUpTo(1000);
    seedRandom(7);
    for (int v : first)
        EXPECT_EQ(randomUpTo(1000), v);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = randomUpTo(5);
        // Both ends are included: randomUpTo(5) has six possible results, which the set's size
        // confirms after 2000 draws.
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(randomUpTo(0), 0);
}

class HeadlessKitTest : public FolderTest {};

TEST_F(HeadlessKitTest, PictureSizesComeFromThePngAndBrokenPicturesFailToLoad) {
    // A 3 x 2 PNG header followed by a well-formed IEND chunk is enough for the headless kit.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x1e\0\0\0\x14\x08\x06\0\0\0\0\0\0\0", 33);
    // Both lengths are explicit because the bytes contain zeros, at which a plain literal would be
    // cut short.
    png += std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    writeFile("p.png", png);
    int w = 0, h = 0;
    const int img = loadImage("p.png");
    ASSERT_GE(img, 0);
    EXPECT_EQ(imageSize(img, &w, &h), 0);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);
    int frames[6];
    // Six frames, three across and two down, at 10 x 10 fill the 30 x 20 picture exactly. Four
    // across would need 40.
    ASSERT_EQ(loadImageStrip("p.png", 6, 3, 2, 10, 10, frames), 0);
    imageSize(frames[5], &w, &h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(loadImageStrip("p.png", 4, 4, 1, 10, 10, frames), -1); // wider than the picture
    // The failed call also overwrites the handles left by the strip above, so no stale frame can
    // be drawn.
    EXPECT_EQ(frames[0], -1);

    // 30 bytes end inside the 33-byte signature and header.
    writeFile("cut.png", png.substr(0, 30));
    writeFile("empty.png", "");
    EXPECT_EQ(loadImage("cut.png"), -1);
    EXPECT_EQ(loadImage("empty.png"), -1);
    EXPECT_EQ(loadImage("missing.png"), -1);
    EXPECT_EQ(imageSize(-1, &w, &h), -1);
    drawImage(0, 0, -1, 1); // drawing a failed handle is harmless
}

TEST_F(HeadlessKitTest, SoundsPlayForTheirRealLengthAndLoopsReturnToTheirLoopPoint) {
    // One second of 8 kHz mono 8-bit silence.
    std::string wav = "RIFF";
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data chunk's header, then the samples.
    wav += le32(36 + 8000) + "WAVEfmt " + le32(16);
    wav += std::string("\x01\x00\x01\x00", 4) + le32(8000) + le32(8000) + std::string("\x01\x00\x08\x00", 4);
    // 8-bit WAV samples are unsigned, so silence is 0x80 and not 0.
    wav += "data" + le32(8000) + std::string(8000, '\x80');
    writeFile("s.wav", wav);
    const int s = loadSound("s.wav");
    ASSERT_NE(s, -1);
    EXPECT_NEAR(headlessSound(s).lengthMs, 1000.0, 0.01);

    playSound(s, PLAY_BACK);
    // 59 frames are about 983 ms. The two after them reach about 1017, which avoids testing at
    // exactly 1000, where rounding could decide.
    for (int i = 0; i < 59; ++i)
        presentFrame();
    EXPECT_EQ(isSoundPlaying(s), 1);
    presentFrame();
    presentFrame();
    EXPECT_EQ(isSoundPlaying(s), 0);

    setSoundLoopPoint(s, 400);
    playSound(s, PLAY_LOOP);
    for (int i = 0; i < 66; ++i)
        presentFrame(); // 1.1 s: past the end, back to 400 + 100 ms
    EXPECT_EQ(isSoundPlaying(s), 1);
    // The tolerance is about one frame, 16.7 ms.
    EXPECT_NEAR(headlessSound(s).positionMs, 500.0, 17.0);
    stopSound(s);
    const double stoppedAt = headlessSound(s).positionMs;
    presentFrame();
    // With 0 as the last argument the sound resumes where it stopped, and the frame shown in
    // between has not moved it.
    playSound(s, PLAY_LOOP, 0);
    EXPECT_DOUBLE_EQ(headlessSound(s).positionMs, stoppedAt);

    EXPECT_EQ(loadSound("missing.wav"), -1);
    playSound(-1, PLAY_LOOP);
    EXPECT_EQ(isSoundPlaying(-1), 0);
}

TEST_F(HeadlessKitTest, VirtualTimeAdvancesASixtiethPerFrame) {
    EXPECT_EQ(nowMs(), 0);
    for (int i = 0; i < 60; ++i)
        presentFrame();
    EXPECT_EQ(nowMs(), 1000);
    presentFrame();
    // 61 frames are 1016.67 ms, and the fraction is cut off, not rounded up.
    EXPECT_EQ(nowMs(), 1016);
}

} // namespace
