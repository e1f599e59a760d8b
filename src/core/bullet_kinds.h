// The enemy bullets' kinds and colours by name. A kind is the picture a bullet wears (and, through
// the hit radius the catalogue gives it, how much of it hurts); a colour is the frame of that
// picture's ten-colour strip. The asset generator draws its strips from the same names and the same
// picture table, so a kind named here is the shape drawn there.
#pragma once

#include "core/pools.h"

enum BulletKind : int {
    KIND_PELLET = 1,        // small round bullet
    KIND_ROUND = 2,         // round bullet in a soft glow
    KIND_RING = 3,          // a ring
    KIND_BALL = 4,          // large round bullet
    KIND_GLOW_BALL = 5,     // large orb drawn additively
    KIND_BIG_BALL = 6,      // big round bullet in a glow
    KIND_HUGE_BALL = 7,     // huge round bullet in a glow
    KIND_OVAL = 8,          // small oval
    KIND_KUNAI = 9,         // kunai
    KIND_RICE = 10,         // thin grain
    KIND_DROP = 11,         // drop with its point ahead
    KIND_ARROW = 12,        // arrow
    KIND_LARGE_OVAL = 13,   // large oval in a glow
    KIND_LIGHT_FLOWER = 14, // wide flower of light
    KIND_SMALL_GLOW = 15,   // small orb drawn additively
    KIND_SEED = 16,         // eight-sided seed
    KIND_EGG = 17,          // egg-shaped bullet
    KIND_SPARKLE = 18,      // four-pointed sparkle drawn additively
    KIND_STAR = 19,         // five-pointed star
    KIND_DART = 20,         // barbed dart
    KIND_FLAME = 21,        // flame
    KIND_SHARD = 22,        // diamond shard
    KIND_ERASED = 23,       // the sparkle a cancelled bullet becomes
    KIND_SWORD = 24,        // sword
    KIND_GREAT_LIGHT = 25,  // a great disc of light
    KIND_LONG_OVAL = 26,    // long oval
    KIND_LANCE = 27,        // spear, six colours only
    KIND_BIG_STAR = 28,     // big star in a glow
    KIND_GEAR = 29,         // iron gear
    KIND_BLUE_BEAM = 30,    // blue beam cross-section, drawn stretched
    KIND_UNSEEN = 31,       // no picture: hurts without being drawn
    KIND_BEAM_ORB = 32,     // glowing orb at a beam's root
    KIND_PINK_BEAM = 33,    // pink beam cross-section, drawn stretched
    KIND_BLOSSOM = 34,      // big round bullet ringed with petals
    KIND_LIGHTNING = 35,    // lightning flash
};

// The frames of a ten-colour strip, in the generator's palette order.
enum BulletColour : int {
    COLOUR_RED = 0,
    COLOUR_ORANGE = 1,
    COLOUR_YELLOW = 2,
    COLOUR_GREEN = 3,
    COLOUR_CYAN = 4,
    COLOUR_BLUE = 5,
    COLOUR_VIOLET = 6,
    COLOUR_PINK = 7,
    COLOUR_WHITE = 8,
    COLOUR_GREY = 9,
};
constexpr int BULLET_COLOUR_COUNT = 10;

// Every bullet picture: the file in media/, its frames (ten colours, six for the lance, one for the
// rest) and a frame's size. In the order the game loads them; kind 31 has none.
struct BulletPicture {
    BulletKind kind;
    const char *file;
    int frames;
    int w, h;
};
constexpr BulletPicture bulletPictures[] = {
    {KIND_PELLET, "shot01.png", 10, 10, 10},        {KIND_ROUND, "shot02.png", 10, 22, 22},
    {KIND_RING, "shot03.png", 10, 24, 24},          {KIND_BALL, "shot04.png", 10, 30, 30},
    {KIND_GLOW_BALL, "shot04add.png", 10, 30, 30},  {KIND_BIG_BALL, "shot05.png", 10, 65, 65},
    {KIND_HUGE_BALL, "shot06.png", 10, 65, 65},     {KIND_OVAL, "shot07.png", 10, 13, 19},
    {KIND_KUNAI, "shot08.png", 10, 15, 19},         {KIND_RICE, "shot09.png", 10, 10, 19},
    {KIND_DROP, "shot10.png", 10, 17, 20},          {KIND_ARROW, "shot11.png", 10, 14, 22},
    {KIND_LARGE_OVAL, "shot12.png", 10, 17, 35},    {KIND_LIGHT_FLOWER, "shot14.png", 10, 65, 65},
    {KIND_SMALL_GLOW, "shot14add.png", 10, 18, 18}, {KIND_SEED, "shot15.png", 10, 13, 19},
    {KIND_EGG, "shot16.png", 10, 18, 22},           {KIND_SPARKLE, "shot16add.png", 10, 24, 24},
    {KIND_STAR, "shot17.png", 10, 18, 22},          {KIND_DART, "shot18a.png", 10, 13, 22},
    {KIND_FLAME, "shot19.png", 10, 20, 30},         {KIND_SHARD, "shot20.png", 10, 13, 19},
    {KIND_ERASED, "kesi.png", 1, 36, 36},           {KIND_SWORD, "sword3.png", 1, 32, 32},
    {KIND_GREAT_LIGHT, "hikari.png", 1, 250, 250},  {KIND_LONG_OVAL, "shot24.png", 10, 12, 24},
    {KIND_LANCE, "lance.png", 6, 32, 128},          {KIND_BIG_STAR, "shot25.png", 10, 36, 36},
    {KIND_BLOSSOM, "shot26.png", 10, 65, 65},       {KIND_GEAR, "gia.png", 1, 108, 108},
    {KIND_BLUE_BEAM, "elater.png", 1, 20, 20},      {KIND_BEAM_ORB, "laserbo-ru.png", 1, 50, 50},
    {KIND_PINK_BEAM, "elater2.png", 1, 20, 20},     {KIND_LIGHTNING, "rai.png", 1, 177, 177},
};

constexpr const BulletPicture &bulletPicture(BulletKind kind) {
    for (const BulletPicture &p : bulletPictures)
        if (p.kind == kind)
            return p;
    throw "a bullet kind without a picture"; // kind 31 is never drawn
}

// Every kind but the unseen one has exactly one picture.
constexpr bool everyKindHasOnePicture() {
    for (int kind = 1; kind <= BULLET_KIND_COUNT; ++kind) {
        int pictures = 0;
        for (const BulletPicture &p : bulletPictures)
            pictures += p.kind == kind;
        if (pictures != (kind == KIND_UNSEEN ? 0 : 1))
            return false;
    }
    return true;
}
static_assert(everyKindHasOnePicture());

// The lance's six frames, in strip order.
constexpr BulletColour lanceColours[6] = {COLOUR_RED,  COLOUR_YELLOW, COLOUR_GREEN,
                                          COLOUR_CYAN, COLOUR_BLUE,   COLOUR_PINK};
