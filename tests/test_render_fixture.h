// A world ready to draw a frame of play: every picture the play frame uses gets its own handle with
// a readable name, the three sounds it plays are loaded from a tiny WAV, and draw calls are recorded.
#pragma once

#include "test_support.h"

#include "app/game.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/record.h"
#include "core/input.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/boss.h"
#include "stages/stage.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

inline std::string renderWavBytes(int ms) {
    const uint32_t data = 16u * static_cast<uint32_t>(ms);
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    return "RIFF" + le32(36 + data) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) + le32(8000) +
           le32(16000) + le16(2) + le16(16) + "data" + le32(data) + std::string(data, '\0');
}

class RenderTest : public WorldTest {
  protected:
    std::map<int, std::string> names; // fake picture handle -> file name it stands for
    int nextHandle = 20000;

    int picture(const std::string &name) {
        names[nextHandle] = name;
        return nextHandle++;
    }

    void SetUp() override {
        WorldTest::SetUp();
        writeFile("short.wav", renderWavBytes(50));
        se.laser = loadSound("short.wav");
        se.extend = loadSound("short.wav");
        se.paper = loadSound("short.wav");
        ASSERT_NE(se.laser, -1);

        // The headless kit records unknown handles as they are, which is all these tests need.
        for (int k = 1; k <= 35; ++k)
            for (int c = 0; c < 10; ++c)
                bulletImage[k][c] = picture("shot" + std::to_string(k) + "/" + std::to_string(c));
        bulletImage[30][0] = picture("elater");
        bulletImage[32][0] = picture("laserbo-ru");
        bulletImage[33][0] = picture("elater2");
        for (int k = 0; k <= 10; ++k)
            playerShotImage[k] = picture("pshot" + std::to_string(k));
        playerShotImage[4] = picture("lay2");
        playerShotImage[5] = picture("lay");
        for (int k = 0; k < 4; ++k)
            enemyImage[k] = picture("enemy" + std::to_string(k));
        for (int k = 0; k < 4; ++k)
            enemyExplosionImage[k] = picture("hit" + std::to_string(k));
        for (int k = 0; k < 5; ++k)
            playerImage[k] = picture("chloe" + std::to_string(k + 1));
        for (int b = 1; b < BOSS_COUNT; ++b)
            for (int f = 0; f < 4; ++f)
                Boss[b].frames[f] = picture("boss" + std::to_string(b) + "." + std::to_string(f + 1));
        for (int k = 1; k <= 3; ++k)
            Item[k].kindImage = picture("mana" + std::to_string(k));
        Effect[5].kindImage = picture("hitmark");
        Effect[6].kindImage = picture("chhit");
        Effect[11].kindImage = picture("moya");
        Effect[12].kindImage = picture("win");
        Effect[13].kindImage = picture("crs");
        Effect[14].kindImage = picture("st");
        Effect[20].kindImage = picture("sun");
        img.ui = picture("UI");
        img.ui2 = picture("UI2");
        img.manaGauge = picture("gage");
        img.life = picture("life");
        img.bossGaugeFrame = picture("hpgage");
        img.bossGaugeEmblem = picture("nein");
        for (int i = 0; i < 400; ++i)
            img.bossGauge2[i] = picture("gage2");
        for (int i = 0; i < 400; ++i)
            img.bossGauge3[i] = picture("gage3");
        for (int s = 1; s <= 6; ++s)
            img.stageBanner[s] = picture("STAGE" + std::to_string(s));
        img.tally = picture("resalt");
        img.shadow = picture("kage");
        img.exCloud = picture("EX雲");
        img.exCloud2 = picture("EX雲2");
        img.exCloud3 = picture("EX雲3");
        img.exBossBack = picture("EXSTAGE Bossbattle");
        img.torii = picture("torii");

        // What a new game leaves for the display.
        stageNo = 1;
        bannerX = -100, bannerY = 200;
        bossFrame = 1;
        extendCount = 1;
        hiScore = 10000000;
        Player.weapon = 1;
        Player.lives = Player.startLives = 2;
        Player.mana = 2000;
        Player.x = 212, Player.y = 326, Player.cx = 232, Player.cy = 356;
        headlessRecordDraws(1);
    }

    // One frame of play at the drawing point, as the loop runs it: the frame's duties, then the
    // picture. Returns what it drew.
    std::vector<DrawCall> frame() {
        headlessClearDraws();
        playFrameDuties();
        drawPlayFrame();
        const DrawCall *d = headlessDraws();
        return std::vector<DrawCall>(d, d + headlessDrawCount());
    }

    std::string nameOf(const DrawCall &d) const {
        auto it = names.find(d.handle);
        return it == names.end() ? std::string() : it->second;
    }
    std::vector<DrawCall> drawsOf(const std::vector<DrawCall> &draws, const std::string &name) const {
        std::vector<DrawCall> out;
        for (const DrawCall &d : draws)
            if (nameOf(d) == name)
                out.push_back(d);
        return out;
    }
    // Index of the first call drawing `name`, -1 when it is not drawn.
    int firstIndex(const std::vector<DrawCall> &draws, const std::string &name) const {
        for (size_t i = 0; i < draws.size(); ++i)
            if (nameOf(draws[i]) == name)
                return static_cast<int>(i);
        return -1;
    }
    static std::vector<DrawCall> texts(const std::vector<DrawCall> &draws) {
        std::vector<DrawCall> out;
        for (const DrawCall &d : draws)
            if (d.op == DrawOp::Text)
                out.push_back(d);
        return out;
    }
    static const DrawCall *textStarting(const std::vector<DrawCall> &draws, const std::string &prefix) {
        for (const DrawCall &d : draws)
            if (d.op == DrawOp::Text && std::string(d.text).rfind(prefix, 0) == 0)
                return &d;
        return nullptr;
    }
};

// A model file the headless kit accepts: the scenery tests only need its handle.
inline void writeSceneryModels() {
    const std::string mqo = "Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\nEof\r\n";
    std::filesystem::create_directories("media");
    for (int s = 1; s <= 5; ++s)
        writeFile("media/stage" + std::to_string(s) + ".mqo", mqo);
}
