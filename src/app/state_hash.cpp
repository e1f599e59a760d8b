// The hash of what decides the game, as a recording's checkpoints hold it.
#include "app/replay.h"

#include "core/game.h"
#include "core/player.h"
#include "core/pools.h"
#include "core/score.h"
#include "core/stage.h"
#include "platform/kit.h"

#include <cstring>

namespace {

// Folds the state of play into one 64-bit word, by which two runs can be compared. The generator,
// the player, the game's counters and the boss records go in whole; the pools after them give only
// their used slots, so leftovers in a free slot change nothing. A used slot's index goes in with
// its fields, so the same object in another slot gives another hash. Doubles go in by their exact
// bits, with no tolerance: even 0.0 and -0.0 differ.
uint64_t bitsOf(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// k must stay within 1 to 63, as a shift by 64 is undefined; the calls below use 16, 32 and 48.
uint64_t rotl(uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }

struct Hasher {
    uint64_t h = 0xcbf29ce484222325ull;
    // The multiply carries a change only towards the high bits, so the shift afterwards brings
    // high bits back down. Each value is mixed into the result of those before it, which makes the
    // order of the calls count.
    void add(uint64_t v) {
        h ^= v;
        h *= 0x100000001b3ull;
        h ^= h >> 29;
    }
    // Through uint32_t so that a negative value is not sign-extended: -1 goes in as
    // 0x00000000FFFFFFFF.
    void add(int v) { add(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
    void add(double v) { add(bitsOf(v)); }
};

} // namespace

// The order and choice of the fields are part of the result. Moving, adding or dropping one
// changes the hash of a state that is otherwise the same, and checkpoints recorded before then no
// longer match.
uint64_t gameStateHash() {
    Hasher h;
    uint32_t random[4];
    saveRandomState(random);
    // Widened by hand: a bare uint32_t converts equally well to all three overloads of add, and
    // the call would not compile.
    for (uint32_t r : random)
        h.add(uint64_t{r});
    const PlayerRecord &p = Player;
    for (int v : {p.state, p.invincible, p.weapon, p.lives, p.startLives, p.continuesLeft, p.deaths})
        h.add(v);
    for (double v : {p.mana, p.x, p.y, p.cx, p.cy})
        h.add(v);
    for (int v :
         {score, extendCount, stageNo, stageClock, stageClockFrozen, bossPhase, breakTimer, inDialogue,
          dialoguePage, magicTimer, magicOver, shotCooldown, playFrame, gameState, playHalt})
        h.add(v);
    for (int i = 0; i < BOSS_COUNT; ++i) {
        const BossRecord &b = Boss[i];
        h.add(i);
        for (double v : {b.x, b.y, b.hp, b.maxHp})
            h.add(v);
        for (int v : {b.clock, b.moveStep, b.fightState, b.bonusShown})
            h.add(v);
        for (int k = 0; k < BOSS_PHASES; ++k) {
            h.add(b.phaseTime[k]);
            h.add(b.phaseHp[k]);
        }
    }
    // The bullet pool is the bulk of it: each record is folded into one word before it is mixed,
    // which keeps a checkpoint over a full pool to a fraction of a millisecond.
    for (int i = 0; i < enemyBulletEnd; ++i) {
        const EnemyBulletRecord &b = EnemyBullet[i];
        if (b.state == BULLET_FREE)
            continue;
        // With index 5, age 10, mode 2, colour 3 and kind 1, the parts before the state make
        // 0xA13200005. The casts to uint8_t keep a negative value from filling all the bits above
        // its place.
        const uint64_t small = static_cast<uint32_t>(i) ^ (uint64_t{static_cast<uint32_t>(b.age)} << 32) ^
                               (uint64_t{static_cast<uint8_t>(b.mode)} << 20) ^
                               (uint64_t{static_cast<uint8_t>(b.colour)} << 24) ^
                               (uint64_t{static_cast<uint8_t>(b.kind)} << 28) ^
                               (uint64_t{static_cast<uint8_t>(static_cast<int>(b.state))} << 56);
        // Without the rotations an equal x and y would cancel out, and swapping them would give
        // the same word. The multiply spreads the small fields over the high bits before they meet
        // the doubles.
        h.add(bitsOf(b.x) ^ rotl(bitsOf(b.y), 16) ^ rotl(bitsOf(b.angle), 32) ^ rotl(bitsOf(b.speed), 48) ^
              small * uint64_t{0x9E3779B97F4A7C15u});
    }
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        const EnemyRecord &e = Enemy[i];
        if (e.state == ENEMY_NONE)
            continue;
        h.add(i);
        for (double v : {e.x, e.y, e.angle, e.speed})
            h.add(v);
        for (int v : {e.hp, e.state, e.age, e.type})
            h.add(v);
    }
    for (int i = 0; i < PLAYER_SHOT_COUNT; ++i) {
        const PlayerShotRecord &s = PlayerShot[i];
        if (!s.active)
            continue;
        h.add(i);
        for (double v : {s.x, s.y, s.angle, s.damage})
            h.add(v);
        h.add(s.kind);
    }
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const ItemRecord &it = Item[i];
        if (!it.active)
            continue;
        h.add(i);
        for (double v : {it.x, it.y, it.speed})
            h.add(v);
        h.add(it.mode);
        h.add(it.kind);
    }
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        const EffectRecord &ef = Effect[i];
        if (!ef.active)
            continue;
        h.add(i);
        h.add(ef.x);
        h.add(ef.y);
        h.add(ef.timer);
        h.add(ef.kind);
    }
    for (int i = 0; i < LASER_COUNT; ++i) {
        const LaserRecord &l = Laser[i];
        if (l.state == 0)
            continue;
        h.add(i);
        for (double v : {l.x, l.y, l.angle})
            h.add(v);
        for (int v : {l.length, l.state, l.frame})
            h.add(v);
    }
    for (int i = 0; i < PATTERN_CLOCK_COUNT; ++i) {
        const PatternClockRecord &c = PatternClock[i];
        if (!c.running)
            continue;
        h.add(i);
        h.add(c.frame);
        h.add(c.aux);
    }
    return h.h;
}
