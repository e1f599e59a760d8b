// The fixture for enemy and boss pattern tests: a witch at a known spot, a countable fire sound, and
// helpers that run a pattern frame by frame the way a play frame does (pattern, then pool advance).
#pragma once

#include "test_support.h"

#include "assets/assets.h"
#include "core/player.h"
#include "core/stage.h"
#include "field/helpers.h"
#include "field/pools.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

#include <vector>

class PatternTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        stageNo = 1;
        Player.x = 200, Player.y = 400;
        Player.cx = 220, Player.cy = 430;
        writeFile("shot.wav", silentWav(8000, 8, 8000)); // one second
        se.enemyShot = loadSound("shot.wav");
    }

    // A live enemy of type 0 (hit centre at its corner + (20, 20)), standing still.
    void placeEnemy(int k, double x, double y) {
        spawnEnemy(
            {.index = k, .hp = 50, .type = 0, .x = int(x), .y = int(y), .angle = 1.570796, .speed = 0});
    }

    int shotSounds() { return headlessSound(se.enemyShot).playCount; }

    static std::vector<int> liveBullets() {
        std::vector<int> out;
        for (int i = 0; i < ENEMY_BULLET_COUNT; ++i)
            if (EnemyBullet[i].state != 0)
                out.push_back(i);
        return out;
    }

    // Runs `pattern` once per frame followed by the pool advance, as a play frame does, and returns
    // the calls (0-based) on which the number of bullets grew.
    template <class F> std::vector<int> firingCalls(int calls, F pattern) {
        std::vector<int> fired;
        size_t before = liveBullets().size();
        for (int n = 0; n < calls; ++n) {
            pattern();
            const size_t now = liveBullets().size();
            if (now > before)
                fired.push_back(n);
            advancePools();
            before = liveBullets().size();
        }
        return fired;
    }
};
