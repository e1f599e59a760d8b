// Turns the sections of a track into timed notes: chords into bass lines, voicings, arpeggios and
// stabs, drum styles into bars of hits with a crash on the downbeat and a fill at the turn, and
// melodies written in scale degrees into keys.
#include "music_song.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace audiogen {

// Semitones above the tonic for scale steps 0 to 6, in ascending order; degreeKey() indexes these
// tables and adds the octaves itself.
const Mode ionian = {0, 2, 4, 5, 7, 9, 11};
const Mode dorian = {0, 2, 3, 5, 7, 9, 10};
const Mode phrygian = {0, 1, 3, 5, 7, 8, 10};
const Mode lydian = {0, 2, 4, 6, 7, 9, 11};
const Mode mixolydian = {0, 2, 4, 5, 7, 9, 10};
const Mode aeolian = {0, 2, 3, 5, 7, 8, 10};
// Differs from aeolian in the last step alone, so the unmarked chord "4" gets a major third (11 -
// 7 = 4) where aeolian gives a minor one (10 - 7 = 3).
const Mode harmonicMinor = {0, 2, 3, 5, 7, 8, 11};

namespace {

std::vector<std::string> tokens(const std::string &text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string t;
    while (in >> t)
        out.push_back(t);
    return out;
}

// Rounds down where plain division rounds towards zero, so degrees below the tonic land in the
// octave beneath: floorDiv(-1, 7) is -1 and floorDiv(-8, 7) is -2. b must be positive.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Drum keys of the General MIDI kit.
enum : int {
    kick = 36,
    stick = 37,
    snare = 38,
    clap = 39,
    floorTom = 41,
    hat = 42,
    lowTom = 45,
    openHat = 46,
    midTom = 48,
    highTom = 50,
    crash = 49,
    ride = 51,
    tambourine = 54,
    splash = 55
};

// The length of steps is its loop length, since playDrums() wraps around it: 16 characters fill a
// bar of 16 ticks once, and a bar of 12 uses the first 12.
struct DrumLine {
    int key;
    const char *steps; // one character a sixteenth: X accent, x normal, o soft, . rest
};

struct DrumPattern {
    std::vector<DrumLine> lines;
};

const DrumPattern &pattern(Drums style) {
    static const std::map<Drums, DrumPattern> patterns = {
        {Drums::rock, {{{kick, "X.....x.x.x....."}, {snare, "....X.......X..."}, {hat, "x.o.x.o.x.o.x.o."}}}},
        {Drums::drive,
         {{{kick, "X..x..x.X..x..x."}, {snare, "....X.......X..o"}, {hat, "xoxoxoxoxoxoxoxo"}}}},
        {Drums::march,
         {{{kick, "X.......x......."}, {snare, "X.oox.o.x.oox.ox"}, {hat, "....x.......x..."}}}},
        {Drums::half, {{{kick, "X.........x....."}, {snare, "........X......."}, {hat, "x.x.x.x.x.x.x.x."}}}},
        {Drums::fourFloor,
         {{{kick, "X...x...X...x..."},
           {clap, "....x.......x..."},
           {openHat, "..o...o...o...o."},
           {hat, "o.o.o.o.o.o.o.o."}}}},
        {Drums::waltz, {{{kick, "X..........."}, {snare, "....o...o..."}, {hat, "x.o.x.o.x.o."}}}},
        {Drums::ballad,
         {{{kick, "X.......x.x....."}, {stick, "....x.......x..."}, {ride, "x.o.x.o.x.o.x.o."}}}},
        {Drums::taiko,
         {{{kick, "X..x..x.X......."},
           {floorTom, "x.....x...x.x..."},
           {lowTom, "....x.......x.o."},
           {tambourine, "..o...o...o...o."}}}},
        {Drums::breakbeat,
         {{{kick, "X.........x..x.."}, {snare, "....X..o.o..X..."}, {hat, "xoxoxoxoxoxoxoxo"}}}},
        {Drums::shuffle,
         {{{kick, "X.....x...x....."}, {snare, "....X..o....X..."}, {hat, "x..ox..ox..ox..o"}}}},
    };
    // Static because the function returns a reference. A style without an entry plays no pattern
    // hits, though playDrums() can still add its fill and crash.
    static const DrumPattern empty;
    auto it = patterns.find(style);
    return it == patterns.end() ? empty : it->second;
}

// With base 100 the marks give 118, 100 and 70. The limits hold accents to 127 and soft hits to at
// least 20; any other character gives 0, which playDrums() takes as a rest.
int stepVelocity(char c, int base) {
    switch (c) {
    case 'X':
        return std::min(127, base + 18);
    case 'x':
        return base;
    case 'o':
        return std::max(20, base - 30);
    default:
        return 0;
    }
}

} // namespace

Song::Song(const char *title, double bpm, int beatsPerBar, const Mode &mode, int tonic)
    : name(title), scale(mode), tonicKey(tonic), beats(beatsPerBar), bpmNow(bpm), bodyBpm(bpm) {}

void Song::instrument(int channel, int program, int volume, int pan, int reverb) {
    channels[channel] = {program, 0, volume, pan, reverb};
}

void Song::drumKit(int program, int volume, int reverb) { channels[9] = {program, 128, volume, 64, reverb}; }

void Song::motif(char motifName, const char *phrase) { motifs[motifName] = phrase; }

// The intro counts its ticks from zero on a time line of its own. It takes no tempo: finish()
// spreads introMs evenly over the ticks its sections add up to.
void Song::intro(int introMs, int beatsPerBar) {
    inIntro = true;
    introMsTotal = introMs;
    if (beatsPerBar > 0)
        beats = beatsPerBar;
    cursor = 0;
}

// introTicks must be taken before the cursor is reset, because the cursor is the intro's length in
// ticks. From here on addNote() files notes under the body.
void Song::beginBody(double bpm, int beatsPerBar) {
    introTicks = cursor;
    inIntro = false;
    bodyBpm = bpm;
    if (beatsPerBar > 0)
        beats = beatsPerBar;
    cursor = 0;
}

// Shifts the velocity by -4 to +4 and never returns less than 1, so the wobble cannot silence a
// note. Each call advances the shared state, so adding or removing one note changes the wobble of
// those after it.
int Song::vary(int velocity) {
    // A small fixed wobble so repeated notes don't sound machine-stamped; the same on every run.
    jitter = jitter * 1103515245u + 12345u;
    int v = velocity + static_cast<int>((jitter >> 16) % 9) - 4;
    return std::clamp(v, 1, 127);
}

// legato shortens the sound without moving the start: 4 ticks at 0.85 sound for 3.4. A key outside
// 0 to 127, or a velocity or length of zero or less, drops the note without a message.
void Song::addNote(double tick, double ticks, int channel, int key, int velocity, double legato) {
    if (key < 0 || key > 127 || velocity <= 0 || ticks <= 0)
        return;
    TimedNote n{tick, ticks * legato, channel, key, std::min(127, velocity)};
    (inIntro ? introNotes : bodyNotes).push_back(n);
}

// Degrees count from 0 and may be negative. In ionian with tonic 60 and no keyShift, degree 9 is
// octave 1, step 2, so 60 + 12 + 4 = 76; degree -1 is octave -1, step 6, so 60 - 12 + 11 = 59.
int Song::degreeKey(int degree, int accidental) const {
    int octave = floorDiv(degree, 7);
    int step = degree - octave * 7;
    return tonicKey + keyShift + 12 * octave + scale[step] + accidental;
}

// A token is an optional b or #, one degree digit counted from 0, then marks. In ionian with tonic
// 60 and no keyShift, "47" starts from key 67, folds down to root 43 and gets the tones 0, 4, 7,
// 10.
Song::Chord Song::chordFromToken(const std::string &token) const {
    Chord c{};
    size_t i = 0;
    int accidental = 0;
    if (i < token.size() && (token[i] == 'b' || token[i] == '#'))
        accidental = token[i++] == 'b' ? -1 : 1;
    int degree = token[i++] - '0';
    int root = degreeKey(degree, accidental) - 12;
    // Folds every root into 36 to 47. voicing() relies on this: its lowest candidate then lies
    // above the root, so its remainder is never negative.
    while (root >= 48)
        root -= 12;
    while (root < 36)
        root += 12;
    c.root = root;
    // Semitones from the chord's degree to the one d scale steps higher. It ignores the
    // accidental, so a raised or lowered root keeps the third and fifth of the plain degree.
    auto above = [&](int d) { return (degreeKey(degree + d, 0) - degreeKey(degree, 0) + 24) % 12; };
    int third = above(2), fifth = above(4);
    std::vector<int> extra;
    // Marks apply from left to right, and a later one overrides an earlier one: "sM" ends with
    // third 4, "Ms" with third 5. An unknown mark is reported and skipped.
    for (; i < token.size(); ++i) {
        switch (token[i]) {
        case 'M':
            third = 4, fifth = 7;
            break;
        case 'm':
            third = 3, fifth = 7;
            break;
        case 'd':
            third = 3, fifth = 6;
            break;
        case 'a':
            third = 4, fifth = 8;
            break;
        case 's':
            third = 5;
            break;
        case 'S':
            third = 2;
            break;
        case '7':
            // An altered root takes a fixed 10 instead of the scale's seventh: in ionian "37" adds
            // 11, but "#37" adds 10.
            extra.push_back(accidental ? 10 : above(6));
            break;
        case 'j':
            extra.push_back(11);
            break;
        case 'n':
            extra.push_back(14);
            break;
        default:
            std::fprintf(stderr, "veskaria-assetgen: %s: unknown chord mark in '%s'\n", name.c_str(),
                         token.c_str());
        }
    }
    // The order matters: playBass() reads the third from tones[1] and the fifth from tones[2], so
    // extra notes have to follow the triad.
    c.tones = {0, third, fifth};
    c.tones.insert(c.tones.end(), extra.begin(), extra.end());
    return c;
}

// Each word is one bar, | splits it into equal parts, and x leaves a part silent while still
// taking its time. With 16-tick bars, "0 3|4" sets bars to 2 and gives chords at ticks 0, 16 and
// 24 with lengths 16, 8 and 8.
std::vector<Song::Chord> Song::parseChords(const char *text, int &bars) const {
    std::vector<Chord> out;
    auto bar = tokens(text);
    bars = static_cast<int>(bar.size());
    for (int b = 0; b < bars; ++b) {
        std::vector<std::string> parts;
        std::string part;
        std::istringstream in(bar[b]);
        while (std::getline(in, part, '|'))
            parts.push_back(part);
        int each = barTicks() / static_cast<int>(parts.size());
        for (size_t p = 0; p < parts.size(); ++p) {
            if (parts[p] == "x")
                continue;
            Chord c = chordFromToken(parts[p]);
            c.start = b * barTicks() + static_cast<int>(p) * each;
            c.length = each;
            out.push_back(c);
        }
    }
    return out;
}

// Replaces each @ reference by its motif, moved by an optional number of scale steps. If motif a
// is "0:4 !1# r", then "@a2" becomes "2:4 !3# r". Expansion goes one level deep, so a motif must
// hold plain notes and no references.
std::string Song::expand(const char *phrase) const {
    std::string out;
    for (const std::string &t : tokens(phrase)) {
        if (t[0] != '@') {
            out += t + " ";
            continue;
        }
        auto it = motifs.find(t[1]);
        if (it == motifs.end()) {
            std::fprintf(stderr, "veskaria-assetgen: %s: no motif %c\n", name.c_str(), t[1]);
            continue;
        }
        int shift = t.size() > 2 ? std::atoi(t.c_str() + 2) : 0;
        for (const std::string &m : tokens(it->second)) {
            size_t colon = m.find(':');
            std::string head = m.substr(0, colon), tail = colon == std::string::npos ? "" : m.substr(colon);
            // A motif may be quoted off the beat (a canon), so its own bar lines are not checked.
            if (head == "|")
                continue;
            if (shift == 0 || head == "r" || head == "-") {
                out += m + " ";
                continue;
            }
            bool accent = head[0] == '!';
            size_t end = accent ? 1 : 0;
            if (end < head.size() && (head[end] == '-' || head[end] == '+'))
                ++end;
            while (end < head.size() && std::isdigit(static_cast<unsigned char>(head[end])))
                ++end;
            // The shift is added to the scale degree, not the key, so the motif stays within the
            // scale. An accidental after the digits is copied and now alters the new degree.
            int degree = std::atoi(head.substr(accent ? 1 : 0, end - (accent ? 1 : 0)).c_str()) + shift;
            out += (accent ? "!" : "") + std::to_string(degree) + head.substr(end) + tail + " ";
        }
    }
    return out;
}

// A length after the colon stays in force until the next one, starting from 4 ticks: "0 1:2 2"
// gives lengths 4, 2 and 2. Bar lines take no time and merely check the position.
void Song::playMelody(const char *phrase, int64_t at, int channel, int octave, int velocity, int maxTicks) {
    int length = 4;
    int64_t pos = 0;
    int lastIndex = -1;
    // Must be the same list that addNote() picks, because lastIndex is worked out from its size.
    // An index is kept rather than a pointer, since a growing vector may move its notes.
    auto &notes = inIntro ? introNotes : bodyNotes;
    for (const std::string &t : tokens(expand(phrase))) {
        if (t == "|") {
            if (pos % barTicks() != 0)
                std::fprintf(stderr, "veskaria-assetgen: %s: bar line at tick %lld of a melody\n",
                             name.c_str(), static_cast<long long>(pos));
            continue;
        }
        size_t colon = t.find(':');
        if (colon != std::string::npos)
            length = std::atoi(t.c_str() + colon + 1);
        std::string head = t.substr(0, colon);
        // Ends the whole phrase at the first token that would overrun, rests and ties included;
        // notes already added stay.
        if (pos + length > maxTicks) {
            std::fprintf(stderr, "veskaria-assetgen: %s: melody longer than its section\n", name.c_str());
            return;
        }
        if (head == "r") {
            lastIndex = -1;
        } else if (head == "-") {
            // After a rest or a dropped note there is nothing to lengthen, so the tie then just
            // passes the time.
            if (lastIndex >= 0)
                notes[lastIndex].ticks += length;
        } else {
            bool accent = head[0] == '!';
            std::string deg = head.substr(accent ? 1 : 0);
            int accidental = 0;
            if (!deg.empty() && (deg.back() == '#' || deg.back() == 'b')) {
                accidental = deg.back() == '#' ? 1 : -1;
                deg.pop_back();
            }
            int key = degreeKey(std::atoi(deg.c_str()), accidental) + 12 * octave;
            // Bar starts gain 6, positions off the quarter lose 5 and accents gain 14. With
            // velocity 90, an accented note at tick 0 gets 110 and a plain one at tick 2 gets 85.
            int v = velocity + (pos % barTicks() == 0 ? 6 : 0) + (pos % 4 == 0 ? 0 : -5) + (accent ? 14 : 0);
            size_t before = notes.size();
            // Legato with a hair of air between notes; a tie ("-") extends the sounding length.
            addNote(static_cast<double>(at + pos), length - std::min(0.35, length * 0.08), channel, key,
                    vary(v), 1.0);
            // addNote() may have dropped the note; the size shows it, and -1 keeps a following tie
            // from lengthening an older one.
            lastIndex = notes.size() > before ? static_cast<int>(before) : -1;
        }
        pos += length;
    }
}

// A first chord with root 36 and tones 0, 4, 7 can start on 52, 55, 60 or 64. Distances from 57
// are 5, 2, 3 and 7, so 55, 60, 64 wins. A root of 43 with the same tones then becomes 55, 59, 62
// at a cost of 3.
std::vector<int> Song::voicing(const Chord &c, int octave) {
    // Candidates: every inversion within the middle of the keyboard; keep the one closest to the last
    // chord so the harmony moves by small steps.
    std::vector<int> best;
    int bestCost = 1 << 30;
    // Thirteen neighbouring keys cover all twelve pitch classes, so some candidate always fits and
    // the result is never empty; the arpeggios in playLayer() divide by its size.
    for (int low = 52; low <= 64; ++low) {
        int pc = (low - c.root) % 12;
        bool isTone = false;
        for (int t : c.tones)
            isTone = isTone || (t % 12) == pc;
        if (!isTone)
            continue;
        std::vector<int> v;
        for (int t : c.tones) {
            int k = c.root + t;
            while (k < low)
                k += 12;
            v.push_back(k);
        }
        std::sort(v.begin(), v.end());
        int cost = 0;
        if (lastVoicing.empty()) {
            cost = std::abs(v[0] - 57);
        } else {
            // When this chord has more notes than the last, the surplus ones are measured against
            // the last chord's top note.
            for (size_t i = 0; i < v.size(); ++i)
                cost += std::abs(v[i] - lastVoicing[std::min(i, lastVoicing.size() - 1)]);
        }
        if (cost < bestCost)
            bestCost = cost, best = v;
    }
    // Stored before the octave shift, so the next comparison takes place in the same register as
    // the candidates.
    lastVoicing = best;
    for (int &k : best)
        k += 12 * octave;
    return best;
}

void Song::playLayer(const Layer &layer, const std::vector<Chord> &chords, int64_t at) {
    for (const Chord &c : chords) {
        std::vector<int> v = voicing(c, layer.octave);
        int64_t t0 = at + c.start;
        int len = c.length;
        switch (layer.style) {
        case Comp::pad:
            for (int k : v)
                addNote(t0, len, layer.channel, k, vary(layer.velocity), 0.98);
            break;
        case Comp::block:
            for (int b = 0; b < len; b += 4)
                for (int k : v)
                    addNote(t0 + b, 4, layer.channel, k, vary(layer.velocity - (b % 8 ? 8 : 0)), 0.85);
            break;
        case Comp::stabs:
            for (int b = 2; b < len; b += 4)
                for (int k : v)
                    addNote(t0 + b, 1, layer.channel, k, vary(layer.velocity), 0.9);
            break;
        case Comp::waltz:
            // Starts at tick 4, leaving the first beat to the bass.
            for (int b = 4; b < len; b += 4)
                for (int k : v)
                    addNote(t0 + b, 2, layer.channel, k, vary(layer.velocity - 6), 0.9);
            break;
        case Comp::strum:
            // Each higher note enters 0.06 ticks after the one below and is shortened by the same
            // amount, so the notes of a stroke end almost together.
            for (int b = 0; b < len; b += 4)
                for (size_t i = 0; i < v.size(); ++i)
                    addNote(t0 + b + 0.06 * i, 4 - 0.06 * i, layer.channel, v[i], vary(layer.velocity), 0.9);
            break;
        case Comp::pulse8:
            for (int b = 0; b < len; b += 2)
                for (int k : v)
                    addNote(t0 + b, 2, layer.channel, k, vary(layer.velocity - (b % 4 ? 10 : 0)), 0.6);
            break;
        case Comp::arp8:
        case Comp::arp16:
        case Comp::arpUpDown: {
            int step = layer.style == Comp::arp8 ? 2 : 1;
            std::vector<int> seq;
            // The voicing is followed by its copy an octave up. For arpUpDown the inner notes are
            // then added in reverse, leaving out top and bottom so neither sounds twice in a row:
            // three chord notes make a cycle of ten.
            for (int o = 0; o < 2; ++o)
                for (int k : v)
                    seq.push_back(k + 12 * o);
            if (layer.style == Comp::arpUpDown)
                for (int i = static_cast<int>(seq.size()) - 2; i > 0; --i)
                    seq.push_back(seq[i]);
            int i = 0;
            for (int b = 0; b < len; b += step, ++i)
                addNote(t0 + b, step, layer.channel, seq[i % seq.size()],
                        vary(layer.velocity - (b % 4 ? 8 : 0)), 0.9);
            break;
        }
        }
    }
}

void Song::playBass(Bass style, const std::vector<Chord> &chords, int64_t at, int channel, int velocity) {
    for (size_t ci = 0; ci < chords.size(); ++ci) {
        const Chord &c = chords[ci];
        // Chord roots of 36 to 47 end up between 28 and 39: 43 becomes 31, while 36 would become
        // 24 and goes back up to 36.
        int root = c.root - 12; // octave 2
        if (root < 28)
            root += 12;
        int fifth = root + c.tones[2];
        int64_t t0 = at + c.start;
        int len = c.length;
        switch (style) {
        case Bass::none:
            break;
        case Bass::whole:
            addNote(t0, len, channel, root, vary(velocity), 0.97);
            break;
        case Bass::pedal:
            // Holds the tonic under every chord, whatever its root. Tonic 60 without a shift gives
            // 36; tonic 64 gives 40, which drops another octave to 28.
            addNote(t0, len, channel, degreeKey(0, 0) - 24 - (degreeKey(0, 0) - 24 >= 40 ? 12 : 0),
                    vary(velocity), 0.97);
            break;
        case Bass::eighths:
            for (int b = 0; b < len; b += 2)
                addNote(t0 + b, 2, channel, root, vary(velocity - (b % 4 ? 10 : 0)), 0.8);
            break;
        case Bass::pulse:
            for (int b = 0; b < len; b += 1)
                addNote(t0 + b, 1, channel, root, vary(velocity - (b % 4 ? 14 : 0)), 0.7);
            break;
        case Bass::octaves:
            for (int b = 0; b < len; b += 2)
                addNote(t0 + b, 2, channel, root + ((b / 2) % 2 ? 12 : 0), vary(velocity - (b % 4 ? 8 : 0)),
                        0.75);
            break;
        case Bass::rootFifth:
            for (int b = 0; b < len; b += 4)
                addNote(t0 + b, 4, channel, (b / 4) % 2 ? fifth : root, vary(velocity), 0.9);
            break;
        case Bass::gallop:
            for (int b = 0; b < len; b += 4) {
                addNote(t0 + b, 2, channel, root, vary(velocity), 0.8);
                addNote(t0 + b + 2, 1, channel, root + 12, vary(velocity - 12), 0.8);
                addNote(t0 + b + 3, 1, channel, root, vary(velocity - 8), 0.8);
            }
            break;
        case Bass::walking: {
            int next = ci + 1 < chords.size() ? chords[ci + 1].root - 12 : root;
            if (next < 28)
                next += 12;
            int third = root + c.tones[1];
            // The fourth beat leads into the next root from a semitone away, from below if that
            // root is higher and otherwise from above. Root 36 with tones 0, 4, 7 before root 31
            // walks 36, 40, 43, 32. A chord of 8 ticks gets just the first two notes.
            int line[4] = {root, third, fifth, next + (next > root ? -1 : 1)};
            for (int b = 0; b < len; b += 4)
                addNote(t0 + b, 4, channel, line[(b / 4) % 4], vary(velocity - ((b / 4) % 2 ? 6 : 0)), 0.85);
            break;
        }
        case Bass::waltz:
            for (int b = 0; b < len; b += barTicks()) {
                addNote(t0 + b, 4, channel, root, vary(velocity), 0.9);
                // Tick 8 is the third beat. A chord of half a 12-tick bar keeps its root alone,
                // because that beat already belongs to the next chord.
                if (b + 8 < len || len >= barTicks())
                    addNote(t0 + b + 8, 4, channel, fifth - 12 >= 28 ? fifth - 12 : fifth,
                            vary(velocity - 15), 0.8);
            }
            break;
        }
    }
}

void Song::playDrums(Drums style, int64_t at, int bars, int velocity, bool withCrash, bool withFill) {
    if (style == Drums::none)
        return;
    const DrumPattern &p = pattern(style);
    int steps = barTicks();
    for (int b = 0; b < bars; ++b) {
        int64_t t0 = at + static_cast<int64_t>(b) * steps;
        // The last bar has a fill, and in sections longer than 8 bars so does every eighth: 12
        // bars fill at b = 7 and 11. The pattern stops 4 ticks early to make room.
        bool fillBar = withFill && (b == bars - 1 || (b % 8 == 7 && bars > 8));
        int fillFrom = fillBar ? steps - 4 : steps;
        for (const DrumLine &line : p.lines) {
            int n = static_cast<int>(std::char_traits<char>::length(line.steps));
            for (int s = 0; s < std::min(fillFrom, steps); ++s) {
                int v = stepVelocity(line.steps[s % n], velocity);
                if (v > 0)
                    addNote(t0 + s, 1, 9, line.key, vary(v), 1.0);
            }
        }
        if (fillBar) {
            static const int fillKeys[4] = {snare, snare, highTom, lowTom};
            for (int s = 0; s < 4; ++s)
                addNote(t0 + fillFrom + s, 1, 9, style == Drums::taiko ? floorTom : fillKeys[s],
                        vary(velocity - 12 + 6 * s), 1.0);
        }
        // Falls on bars 0, 8, 16 and so on, so a fill at b = 7 runs straight into a crash.
        if (withCrash && (b == 0 || b % 8 == 0))
            addNote(t0, 8, 9, crash, vary(velocity + 4), 1.0);
    }
}

// The chord line sets the length of the section, so parseChords() has to fill bars before anything
// is placed. All parts start from the same cursor, which moves on at the end. They share the state
// of vary(), so reordering them changes velocities.
void Song::section(const Section &s) {
    int bars = 0;
    lastVoicing.clear();
    std::vector<Chord> chords = parseChords(s.chords, bars);
    int total = bars * barTicks();
    if (s.melody)
        playMelody(s.melody, cursor, s.melodyChannel, s.melodyOctave, s.velocity, total);
    if (s.melody && s.doubleChannel >= 0)
        playMelody(s.melody, cursor, s.doubleChannel, s.doubleOctave, s.velocity - 12, total);
    if (s.counter)
        playMelody(s.counter, cursor, s.counterChannel, s.counterOctave, s.velocity - 10, total);
    playBass(s.bass, chords, cursor, s.bassChannel, s.velocity);
    for (const Layer &l : s.layers) {
        // Each layer starts its voice leading afresh; otherwise its first chord would depend on
        // the last chord of the layer before it.
        lastVoicing.clear();
        playLayer(l, chords, cursor);
    }
    playDrums(s.drums, cursor, bars, s.velocity - 4, s.crash, s.fill);
    if (s.rollIn) {
        // Thirty-second notes, soft to loud: the intros hand over to the loop body on this swell.
        int64_t lastBar = cursor + static_cast<int64_t>(bars - 1) * barTicks();
        // In a 16-tick bar i runs to 31, and the velocity climbs from 36 to 36 + 80 * 31 / 32 =
        // 113 before vary().
        for (int i = 0; i < barTicks() * 2; ++i)
            addNote(lastBar + 0.5 * i, 0.5, 9, snare, vary(36 + 80 * i / (barTicks() * 2)), 1.0);
    }
    cursor += total;
}

Score Song::finish() {
    if (inIntro)
        beginBody(bodyBpm);
    Score score;
    score.title = name;
    std::copy(std::begin(channels), std::end(channels), score.channels);

    // Body: the loop length is a whole number of 64-sample synthesiser blocks so every pass of the loop
    // lines its notes up with the blocks in the same way and the seam matches sample for sample.
    int64_t bodyTicks = cursor;
    double nominal = 60.0 / bodyBpm / 4.0 * sampleRate;
    score.bodySamples = std::llround(bodyTicks * nominal / 64.0) * 64;
    // Spreads the rounded length over the ticks, so the tempo gives way slightly and the last tick
    // ends exactly at bodySamples. Placing notes by nominal could drift up to 32 samples by the
    // end.
    double bodyTick = static_cast<double>(score.bodySamples) / bodyTicks;
    // Every note sounds a few blocks after its beat: 12 ms nobody hears, but it keeps the downbeat's
    // attack off the loop start itself, so the join is a stretch of steady sound.
    const int64_t onsetDelay = onsetDelaySamples;
    auto toBlock = [&](double samples) {
        return static_cast<int64_t>(std::llround(samples / 64.0)) * 64 + onsetDelay;
    };
    for (const TimedNote &n : bodyNotes) {
        // Both ends are rounded to blocks, so a very short note could shrink to nothing; the
        // maximum gives it at least one block of 64 samples.
        int64_t a = toBlock(n.tick * bodyTick), b = std::max(a + 64, toBlock((n.tick + n.ticks) * bodyTick));
        score.body.push_back({a, b - a, n.channel, n.key, n.velocity});
    }
    if (introTicks > 0) {
        score.introSamples = introMsTotal * sampleRate / 1000;
        // The intro's tempo follows from its length: 16 ticks in 2000 ms last 125 ms each,
        // whatever the body's bpm.
        double introTick = static_cast<double>(score.introSamples) / introTicks;
        for (const TimedNote &n : introNotes) {
            int64_t a = toBlock(n.tick * introTick);
            int64_t b = std::max(a + 64, toBlock((n.tick + n.ticks) * introTick));
            // Rounding and the onset delay can push a late note past the end of the intro, so its
            // start is pulled back inside. Its end stays where it was and may lie beyond the
            // intro.
            a = std::min(a, score.introSamples - 1);
            score.intro.push_back({a, b - a, n.channel, n.key, n.velocity});
        }
    }
    return score;
}

} // namespace audiogen
