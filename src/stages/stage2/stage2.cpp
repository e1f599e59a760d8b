// Stage 2: pairs of small fairies down the sides, two waves that brake and fire, lines crossing
// from both edges, a swaying column that lays seeds, the big one on its fixed flight (shooting it
// down skips the rest of its section), divers, and Rose at the end.
#include "stages/stage2/stage2.h"

#include "assets/assets.h"
#include "core/angles.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/boss.h"
#include "stages/patterns.h"

#include <cmath>

namespace {

constexpr double DOWN_LEFT_45 = 2.356194; // the big one's and the divers' heading

void firstWave(int c) {
    // Index 12 is left out: jitterFan still counts its clock, but nothing ever flies there.
    struct Row {
        int clock, left, leftX, right, rightX;
    };
    static const Row rows[7] = {
        {360, 1, 50, 8, 425},   {380, 2, 75, 9, 400},   {400, 3, 100, 10, 375}, {420, 4, 125, 11, 350},
        {440, 5, 150, 13, 325}, {460, 6, 175, 14, 300}, {480, 7, 200, 15, 275},
    };
    for (const Row &r : rows) {
        if (c != r.clock)
            continue;
        spawnEnemy({.index = r.left, .hp = 20, .type = 1, .x = r.leftX, .y = -50, .angle = DOWN, .speed = 2});
        spawnEnemy(
            {.index = r.right, .hp = 20, .type = 1, .x = r.rightX, .y = -50, .angle = DOWN, .speed = 2});
    }
    for (int n = 1; n <= 15; ++n)
        jitterFan(n);
}

// Enemies first..last lose speed every frame, right through 0: they stop, back up and leave
// through the top; below speed 1 they fire.
template <typename Pattern> void brakeAndFire(int first, int last, Pattern pattern) {
    for (int k = first; k <= last; ++k) {
        Enemy[k].speed -= 0.015;
        if (Enemy[k].speed < 1)
            pattern(k);
    }
}

// Braking from the stage's first frame: a spawn gives each its speed back.
void brakingWaveA(int c) {
    struct Row {
        int clock, index, x;
    };
    static const Row rows[4] = {{560, 16, 80}, {560, 19, 360}, {760, 17, 120}, {760, 18, 310}};
    for (const Row &r : rows)
        if (c == r.clock)
            spawnEnemy(
                {.index = r.index, .hp = 60, .type = 0, .x = r.x, .y = -50, .angle = DOWN, .speed = 2});
    brakeAndFire(16, 19, aimedRing);
}

void brakingWaveB(int c) {
    struct Pair {
        int clock, first, x1, x2;
    };
    static const Pair pairs[4] = {
        {1050, 21, 80, 120}, {1200, 23, 310, 360}, {1350, 25, 80, 120}, {1500, 27, 310, 360}};
    for (const Pair &p : pairs) {
        if (c != p.clock)
            continue;
        spawnEnemy({.index = p.first, .hp = 60, .type = 0, .x = p.x1, .y = -50, .angle = DOWN, .speed = 2});
        spawnEnemy(
            {.index = p.first + 1, .hp = 60, .type = 0, .x = p.x2, .y = -50, .angle = DOWN, .speed = 2});
    }
    brakeAndFire(21, 28, risingPair);
}

void crossingLines(int c) {
    for (int i = 0; i <= 9; ++i) {
        if (c != 1000 + 30 * i)
            continue;
        spawnEnemy({.index = 100 + i, .hp = 20, .type = 1, .x = -20, .y = 200, .angle = 0, .speed = 2});
        spawnEnemy({.index = 200 + i, .hp = 20, .type = 1, .x = 430, .y = 200, .angle = PI, .speed = 2});
    }
    // Every frame of the stage, one from each line in turn.
    for (int i = 0; i <= 9; ++i) {
        aimedDouble(100 + i);
        aimedDouble(200 + i);
    }
}

void swayingColumn(int c) {
    struct Entry {
        int clock, index, x, y, speed;
    };
    // Enemy 30 comes in already inside the field, the other right-hand ones from beyond it.
    static const Entry entries[10] = {
        {1700, 29, -20, 100, 2}, {1750, 30, 410, 150, -2}, {1800, 31, -20, 50, 2},  {1850, 32, 480, 80, -2},
        {1900, 33, -20, 300, 2}, {1950, 34, 480, 180, -2}, {2000, 35, -20, 200, 2}, {2050, 36, 480, 360, -2},
        {2100, 37, -20, 200, 2}, {2150, 38, 480, 240, -2},
    };
    for (const Entry &e : entries)
        if (c == e.clock)
            spawnEnemy(
                {.index = e.index, .hp = 100, .type = 0, .x = e.x, .y = e.y, .angle = 0, .speed = e.speed});
    for (int b = 29; b <= 38; ++b) {
        // A small angle either side of the line of flight: they weave with a 400-frame period.
        Enemy[b].angle = std::sin((c + b) * PI_200);
        seedTrail(b);
    }
}

void largeEnemy(int c) {
    EnemyRecord &e = Enemy[73];
    if (c == 2600)
        spawnEnemy(
            {.index = 73, .hp = 1000, .type = 2, .x = 220, .y = -20, .angle = DOWN_LEFT_45, .speed = 0});
    if (during(c, 2600, 2800)) { // it glides in to (220, 180)
        e.age += 1;
        if (alive(73)) {
            const double k = std::sin(e.age * 0.001963495);
            e.x -= k * (e.x - 220);
            e.y -= k * (e.y - 180);
        }
    }
    if (c > 2800 && c <= 4000) { // its loops, flown even after it has been shot down
        const int t = c - 2800;
        e.x += 2 * std::cos(t * 0.017951954285714288);
        e.y -= 2 * std::sin(t * 0.041887893333333336);
    }
    if (during(c, 4100, 4999)) { // it withdraws through the top
        if (c == 4100)
            e.age = 0;
        e.age += 1;
        if (alive(73)) {
            const double k = std::sin(e.age * 0.001570796);
            e.x -= k * (e.x - 220);
            e.y -= k * (e.y + 60);
        }
    }
    if (during(c, 2750, 4000))
        randomScatter(73);
    // Shot down: the rest of its section is skipped (shot down during the glide, at 2800).
    if (during(c, 2800, 4000) && e.hp <= 0)
        stageClock = 4200;
}

void divers(int c) {
    for (int k = 0; k <= 10; ++k) {
        if (c != 4350 + 20 * k)
            continue;
        spawnEnemy(
            {.index = 74 + k, .hp = 10, .type = 1, .x = 60, .y = -20, .angle = DOWN_LEFT_45, .speed = 0});
        spawnEnemy(
            {.index = 85 + k, .hp = 10, .type = 1, .x = 380, .y = -20, .angle = DOWN_LEFT_45, .speed = 0});
    }
    // They never fire: each falls ever faster towards a point below the field.
    for (int n = 74; n <= 95; ++n) {
        EnemyRecord &e = Enemy[n];
        e.age += 1;
        if (!alive(n))
            continue;
        const double homeX = n <= 84 ? 60 : 380;
        const double k = std::sin(e.age * 0.00041336736842105266);
        e.x -= k * (e.x - homeX);
        e.y -= k * (e.y - 520);
    }
}
} // namespace

void stage2Frame() {
    if (stageClockFrozen == 0)
        stageClock += 1;
    const int c = stageClock;

    if (c == 10) {
        selectTrack(0);
        startStageMusic(STAGE2_TRACK);
    }
    if (c < 520)
        firstWave(c); // the fan clocks count from the stage's first frame
    if (c <= 1100)
        brakingWaveA(c);
    if (c < 1900)
        brakingWaveB(c);
    crossingLines(c); // every frame of the stage
    if (during(c, 1700, 4999))
        swayingColumn(c);
    if (during(c, 2600, 4999))
        largeEnemy(c);
    if (c >= 4350)
        divers(c);

    bossWindow(c, roseBoss);
}

// ---------------------------------------------------------------- attack patterns

void jitterFan(int n) {
    // The clock runs whether or not the enemy flies, so all fifteen count from the stage's first
    // frame and fire in step.
    PatternClockRecord &pc = PatternClock[n];
    pc.running = 1;
    if (alive(n) && pc.frame % 10 == 0) {
        playShotSound();
        for (int i = -1; i <= 1; ++i) {
            const double x = hitX(n) + 20 - randomUpTo(40);
            const double y = hitY(n) + 20 - randomUpTo(40);
            fireBullet({.x = x,
                        .y = y,
                        .angle = aimAtPlayer(x, y) + 0.5 * i,
                        .speed = 3,
                        .kind = KIND_OVAL,
                        .colour = COLOUR_GREEN,
                        .minAge = 4,
                        .additive = 0,
                        .mode = 1});
        }
    }
    ageLiveBullets();
}

void aimedDouble(int n) {
    PatternClockRecord *pc = startPattern(n);
    if (!pc)
        return;
    const int f = pc->frame;
    if (f == 0 || f == 50) {
        // The second shot follows the first one's aim.
        double &aim = EnemyBullet[n].aimScratch;
        if (f == 0)
            aim = aimAtPlayer(hitX(n), hitY(n));
        fireBullet({.x = hitX(n),
                    .y = hitY(n),
                    .angle = aim,
                    .speed = 2,
                    .kind = KIND_BALL,
                    .colour = COLOUR_GREEN,
                    .minAge = 4,
                    .additive = 1,
                    .mode = 0});
    }
    if (f >= 151)
        pc->frame = -1; // the pool advance brings it to 0: a new pair every 152 frames
}

void risingPair(int n) {
    PatternClockRecord *pc = startPattern(n);
    if (!pc)
        return;
    const int f = pc->frame;
    // Never rewound: twenty pairs, each faster than the last, then silence.
    if (f % 5 == 0 && f < 100) {
        double &aim = EnemyBullet[n].aimScratch;
        if (f == 0)
            aim = aimAtPlayer(hitX(n), hitY(n));
        for (int i = -1; i <= 1; i += 2)
            fireBullet({.x = hitX(n),
                        .y = hitY(n),
                        .angle = aim + 0.1 * i,
                        .speed = 2 + 0.1 * f,
                        .kind = KIND_ROUND,
                        .colour = COLOUR_RED,
                        .minAge = 4,
                        .additive = 1,
                        .mode = 0});
    }
}

void seedTrail(int n) {
    PatternClockRecord &pc = PatternClock[n];
    pc.running = 1;
    const int f = pc.frame;
    if (alive(n) && f % 5 == 0) {
        playShotSound();
        fireBullet({.x = hitX(n),
                    .y = hitY(n),
                    .angle = f * PI_100 / 5,
                    .speed = 0,
                    .kind = KIND_RING,
                    .colour = n % 10,
                    .minAge = 4,
                    .additive = 0,
                    .mode = 1});
    }
    // Ten columns age the pool ten times a frame: a seed wakes about 60 frames after it was laid
    // and gathers speed from then on. The records from enemyBulletEnd on are free, and a free
    // record's speed is written afresh when it is fired again, so the walk stops there.
    for (int i = 0; i < enemyBulletEnd; ++i) {
        EnemyBulletRecord &b = EnemyBullet[i];
        if (b.state == BULLET_LIVE)
            b.age += 1;
        if (b.age >= 600 && b.mode == 1)
            b.speed += 0.01;
    }
    if (pc.frame > 300)
        pc.frame = 0;
}

void randomScatter(int n) {
    PatternClockRecord *pc = startPattern(n);
    if (!pc)
        return;
    const int f = pc->frame;
    if (f > 40 && f % 10 == 0) {
        playShotSound();
        for (int i = 0; i < 4; ++i)
            fireBullet({.x = hitX(n),
                        .y = hitY(n),
                        .angle = randomUpTo(64) * 0.08726644444444445,
                        .speed = 2,
                        .kind = KIND_PELLET,
                        .colour = COLOUR_WHITE,
                        .minAge = 4,
                        .additive = 1,
                        .mode = 0});
    }
    if (f > 300)
        pc->frame = 0;
}
