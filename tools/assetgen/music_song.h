// The music is written as note data: each track is a small program that lays out its sections
// (chords per bar, a melody in scale degrees, drum, bass and accompaniment styles) and the Song below
// turns them into timed notes for the synthesiser.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace audiogen {

constexpr int sampleRate = 44100;
// How long after its beat every note starts (a whole number of synthesiser blocks).
constexpr int onsetDelaySamples = 512;

// Scale steps in semitones from the tonic, seven degrees each.
using Mode = std::vector<int>;
extern const Mode ionian, dorian, phrygian, lydian, mixolydian, aeolian, harmonicMinor;

enum class Drums { none, rock, drive, march, half, fourFloor, waltz, ballad, taiko, breakbeat, shuffle };
enum class Bass { none, whole, eighths, octaves, rootFifth, gallop, walking, waltz, pedal, pulse };
enum class Comp { pad, arp8, arp16, stabs, waltz, block, strum, arpUpDown, pulse8 };

struct Layer {
    int channel;
    Comp style;
    int octave = 0; // added to the voicing, in octaves
    int velocity = 80;
};

struct Section {
    const char *chords = ""; // one token per bar; "a|b" splits a bar in halves
    const char *melody = nullptr;
    int melodyChannel = 0;
    int melodyOctave = 0;
    const char *counter = nullptr;
    int counterChannel = 1;
    int counterOctave = 0;
    int doubleChannel = -1; // a second instrument playing the melody
    int doubleOctave = 0;
    Drums drums = Drums::none;
    Bass bass = Bass::none;
    int bassChannel = 4;
    std::vector<Layer> layers;
    int velocity = 90;
    bool crash = true;
    bool fill = true;
    bool rollIn = false; // a snare roll swelling through the last bar, into what follows
};

struct Note {
    int64_t start;  // in samples from the start of its part (intro or loop body)
    int64_t length; // in samples
    int channel, key, velocity;
};

struct ChannelSetup {
    int program = -1; // -1: channel unused
    int bank = 0;
    int volume = 100, pan = 64, reverb = 40;
};

// One composed track: the part before its loop start and the loop body, with the channel set-up.
struct Score {
    std::string title;
    int64_t introSamples = 0;
    int64_t bodySamples = 0;
    std::vector<Note> intro, body;
    ChannelSetup channels[16];
};

class Song {
  public:
    // beatsPerBar 4 or 3; tonic as a MIDI key.
    Song(const char *title, double bpm, int beatsPerBar, const Mode &mode, int tonic);

    void instrument(int channel, int program, int volume = 100, int pan = 64, int reverb = 40);
    void drumKit(int program, int volume = 100, int reverb = 30);
    void motif(char name, const char *phrase);

    // The intro lasts exactly introMs; its tempo follows from its length. Calls of section() before
    // beginBody() go to the intro.
    void intro(int introMs, int beatsPerBar = -1);
    void beginBody(double bpm, int beatsPerBar = -1);
    void section(const Section &s);
    // Shifts the key for the following sections (a modulation), in semitones.
    void transpose(int semitones) { keyShift = semitones; }

    Score finish();

  private:
    struct Chord {
        int root;               // MIDI key of the root, octave 3
        std::vector<int> tones; // semitones above the root
        int start, length;      // ticks within the section
    };

    struct TimedNote {
        double tick, ticks; // sixteenth notes; ticks already shortened by the articulation
        int channel, key, velocity;
    };

    void addNote(double tick, double ticks, int channel, int key, int velocity, double legato = 0.92);
    std::vector<Chord> parseChords(const char *text, int &bars) const;
    Chord chordFromToken(const std::string &token) const;
    int degreeKey(int degree, int accidental) const;
    void playMelody(const char *phrase, int64_t at, int channel, int octave, int velocity, int maxTicks);
    std::string expand(const char *phrase) const;
    void playDrums(Drums style, int64_t at, int bars, int velocity, bool crash, bool fill);
    void playBass(Bass style, const std::vector<Chord> &chords, int64_t at, int channel, int velocity);
    std::vector<int> voicing(const Chord &c, int octave);
    int vary(int velocity);
    void playLayer(const Layer &layer, const std::vector<Chord> &chords, int64_t at);
    int barTicks() const { return beats * 4; }

    std::string name;
    Mode scale;
    int tonicKey;
    int beats;
    int keyShift = 0;
    double bpmNow;
    bool inIntro = false;
    int64_t introMsTotal = 0;
    int64_t cursor = 0; // ticks (sixteenth notes) from the start of the current part
    std::map<char, std::string> motifs;
    std::vector<TimedNote> introNotes, bodyNotes;
    int64_t introTicks = 0;
    std::vector<int> lastVoicing;
    ChannelSetup channels[16];
    double bodyBpm = 120;
    unsigned jitter = 1;
};

// The sixteen tracks, in track order (music01.ogg first).
std::vector<Score> composeAllTracks();
Score composeTrack(int track); // 1..16

} // namespace audiogen
