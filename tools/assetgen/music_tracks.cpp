// The sixteen tracks. Melodies are written in scale degrees of the track's mode (0 = tonic, 7 = the
// tonic an octave up, "#"/"b" raise or lower a step), with durations in sixteenth notes after ":".
// "@A+2" plays motif A two degrees higher, "r" rests, "-" holds the previous note, "|" marks a bar.
// Chords are scale degrees too, one per bar ("a|b" splits a bar); M, m, d, s force major, minor,
// diminished or suspended, 7 adds the seventh.
#include "music_song.h"

namespace audiogen {
namespace {

// Channel roles shared by every track.
// solo: a melody on the same instrument as an accompaniment layer, kept on its own channel so a
// release of one never cuts the other.
enum : int { lead = 0, second = 1, pad = 2, arp = 3, bass = 4, stabs = 5, extra = 6, solo = 7 };

// General MIDI programs (counted from 0) the tracks use.
enum : int {
    // The unnamed enums in this namespace share one scope, so a program name must differ from the
    // channel roles as well: a program called bass or pad would not compile beside the roles bass
    // and pad, while fingerBass and warmPad do. Counting from 0 puts these one below the usual
    // printed lists, which show the flute as 74 where this has 73.
    piano = 0,
    brightPiano = 1,
    ePiano = 4,
    harpsichord = 6,
    celesta = 8,
    glockenspiel = 9,
    musicBox = 10,
    vibraphone = 11,
    marimba = 12,
    xylophone = 13,
    tubularBells = 14,
    churchOrgan = 19,
    nylonGuitar = 24,
    cleanGuitar = 27,
    overdrive = 29,
    distortion = 30,
    acousticBass = 32,
    fingerBass = 33,
    pickBass = 34,
    fretless = 35,
    slapBass = 36,
    synthBass = 38,
    synthBass2 = 39,
    violin = 40,
    cello = 42,
    contrabass = 43,
    tremolo = 44,
    pizzicato = 45,
    harp = 46,
    timpani = 47,
    strings = 48,
    slowStrings = 49,
    synthStrings = 50,
    choir = 52,
    voiceOohs = 53,
    trumpet = 56,
    trombone = 57,
    tuba = 58,
    frenchHorn = 60,
    brass = 61,
    synthBrass = 62,
    oboe = 68,
    bassoon = 70,
    clarinet = 71,
    piccolo = 72,
    flute = 73,
    panFlute = 75,
    shakuhachi = 77,
    ocarina = 79,
    squareLead = 80,
    sawLead = 81,
    calliope = 82,
    warmPad = 89,
    polySynth = 90,
    choirPad = 91,
    haloPad = 94,
    sweepPad = 95,
    crystal = 98,
    shamisen = 106,
    koto = 107
};

// Drum kits of the sound font (bank 128).
enum : int {
    // Kits are program numbers too, and standardKit has the same value as piano. What tells them
    // apart is the call they are passed to: drumKit() takes a kit, instrument() takes a program,
    // and both parameters are plain ints, so the compiler does not notice a mix-up.
    standardKit = 0,
    roomKit = 8,
    powerKit = 16,
    electronicKit = 24,
    kit808 = 25,
    brushKit = 40,
    orchestraKit = 48
};

// Builds a track the way the others do: set up the channels, name short motifs, then append
// sections in playing order and return the finished score. This one is 4 + 6 * 8 = 52 bars; at 140
// beats a minute that is 208 beats, or about 89 seconds. Moving a section() call moves the music,
// since each section follows the one before it.
Score track01() {
    // At 140 beats a minute a sixteenth note lasts 44100 * 60 / 140 / 4 = 4725 samples, and a bar
    // of four beats holds 16 of them. The phrases below are written to that bar, so changing the 4
    // would leave their bar marks in the wrong places.
    Song s("紅色リボンの小さな魔女", 140, 4, ionian, 62);
    // The three numbers after the program are volume, pan and reverb, which the renderer sends as
    // controllers 7, 10 and 91. They are MIDI values from 0 to 127, with pan 64 in the centre: the
    // flute at 70 and the piano at 54 sit a little to either side.
    s.instrument(lead, flute, 108, 70, 50);
    s.instrument(second, piano, 88, 54, 40);
    s.instrument(pad, strings, 72, 64, 60);
    s.instrument(arp, glockenspiel, 58, 80, 50);
    s.instrument(bass, fingerBass, 100, 64, 20);
    // The same piano program as second, but on a channel of its own, because volume, pan and
    // reverb belong to the channel. The block chords can so stay at volume 70 while the
    // counter-melody and doublings on second play at 88.
    s.instrument(stabs, piano, 70, 60, 40);
    s.drumKit(standardKit, 92);
    // A motif has to fill whole bars, or what follows it in a phrase slips against the chords.
    // Here the first bar is 2+2+2+2+4+2+2 = 16 sixteenths and the second 6+2+8 = 16, so A covers
    // two bars and four such motifs cover an eight-bar section.
    s.motif('A', "4:2 5:2 4:2 2:2 0:4 2:2 4:2 | 5:6 4:2 2:8");
    s.motif('B', "7:4 6:2 5:2 4:4 2:4 | 3:2 4:2 5:2 3:2 1:8");
    s.motif('C', "2:2 3:2 4:4 1:4 4:4 | 0:16");
    s.motif('D', "5:4 4:2 5:2 7:4 5:4 | 4:8 2:8");
    s.motif('E', "3:2 4:2 5:2 6:2 7:4 5:4 | 4:4 3:4 2:4 1:4");
    s.motif('F', "1:4 2:4 3:4 5:4 | 4:16");
    // Eight space-separated tokens make eight bars. "3|4" is a single token, so bar seven changes
    // chord halfway through, from degree 3 to degree 4, before bar eight returns to the tonic.
    // Writing it as "3 4" would make nine bars against an eight-bar melody.
    const char *verse = "0 4 5 3 0 4 3|4 0";
    const char *chorus = "5 3 0 4 5 3 1 4";
    // With no melody given, the pointer keeps its null default and the section is four bars of
    // accompaniment. Drums, bass and layers are off unless named, whereas the opening crash and
    // the fill are on unless switched off.
    s.section({.chords = "0 3 0 4",
               .drums = Drums::half,
               .bass = Bass::whole,
               .layers = {{arp, Comp::arp8, 1, 70}, {pad, Comp::pad, 0, 60}},
               .velocity = 80});
    // "@A+1" moves the motif by a scale step, not a semitone: degrees 4 5 4 2 become 5 6 5 3 and
    // stay in the key. From the tonic 62, degree 4 is key 69 and degree 5 is key 71, while degree
    // 2 at 66 moves to degree 3 at 67, so the interval varies with the scale.
    s.section({.chords = verse,
               .melody = "@A @A+1 @B @C",
               .melodyOctave = 1,
               .drums = Drums::rock,
               .bass = Bass::eighths,
               .layers = {{stabs, Comp::block, 0, 64}, {pad, Comp::pad, 0, 62}}});
    // The delayed voice must still end with the section. A rest of 8, three motifs of 32 and the
    // written-out first bar of C give 8 + 96 + 16 = 120 sixteenths, which leaves 8 of the 128 in
    // eight bars. That is why C is spelled out here with its last note cut from 16 to 8.
    s.section({.chords = verse,
               .melody = "@A @A+1 @B @C",
               .melodyOctave = 1,
               // The piano chases the flute half a bar behind.
               .counter = "r:8 @A @A+1 @B 2:2 3:2 4:4 1:4 4:4 0:8",
               .counterChannel = second,
               .counterOctave = 0,
               .drums = Drums::rock,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 1, 62}, {pad, Comp::pad, 0, 66}}});
    // "@D-1" repeats the two-bar figure one scale step lower, so 5 4 5 7 5 | 4 2 becomes 4 3 4 6 4
    // | 3 1. The piano doubles the tune at octave 0 while the flute plays it at octave 1.
    s.section({.chords = chorus,
               .melody = "@D @D-1 @E @F",
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 0,
               .drums = Drums::drive,
               .bass = Bass::octaves,
               .layers = {{pad, Comp::pad, 0, 72}, {arp, Comp::arp8, 1, 64}},
               .velocity = 96});
    // The final chord token "4s|4" spends half a bar on the suspended chord and half on its plain
    // form. The melody holds degree 4, the root of both, through all 16 sixteenths, so it fits
    // before and after the change.
    s.section({.chords = "3 4 5 2 3 4 1 4s|4",
               .melody = "7:16 | 8:8 6:8 | 5:12 4:4 | 2:16 | 3:8 5:8 | 4:8 8:8 | "
                         "7:8 5:4 3:4 | 4:16",
               .melodyChannel = second,
               .melodyOctave = 1,
               .drums = Drums::half,
               .bass = Bass::whole,
               .layers = {{arp, Comp::arp16, 1, 60}, {pad, Comp::pad, 0, 66}},
               .velocity = 84});
    // The glockenspiel doubles the tune here, so its channel is left out of the layers. An
    // accompaniment on the same channel could share a key with the tune, and the renderer's
    // note-off, which names just a channel and a key, would then cut both.
    s.section({.chords = verse,
               .melody = "@A @A+1 @B @C",
               .melodyOctave = 1,
               .doubleChannel = arp,
               .doubleOctave = 1,
               .drums = Drums::rock,
               .bass = Bass::octaves,
               .layers = {{stabs, Comp::block, 0, 66}, {pad, Comp::pad, 0, 66}}});
    s.section({.chords = chorus,
               .melody = "@D @D-1 @E @F",
               .melodyOctave = 1,
               .doubleChannel = second,
               .drums = Drums::drive,
               .bass = Bass::octaves,
               .layers = {{pad, Comp::pad, 0, 74}},
               .velocity = 98});
    // The last section ends on a chord of degree 4 and the first begins on degree 0, so the jump
    // from the end of the track to its start sounds as a dominant falling to the tonic. Keep that
    // pairing when changing either end.
    return s.finish();
}

// A march of 4 + 5 * 8 = 44 bars. The dorian mode is minor with a raised sixth step, so from tonic
// 62 degree 5 is key 71 where aeolian would give 70; the chord on degree 3 is therefore major
// without an M.
Score track02() {
    Song s("フェアリーナイトマーチ", 132, 4, dorian, 62);
    s.instrument(lead, piccolo, 100, 72, 45);
    s.instrument(second, glockenspiel, 70, 50, 50);
    s.instrument(pad, strings, 66, 64, 55);
    s.instrument(arp, pizzicato, 92, 44, 40);
    s.instrument(bass, bassoon, 96, 64, 30);
    s.instrument(stabs, clarinet, 78, 84, 40);
    s.drumKit(standardKit, 96);
    // The dotted and repeated notes still have to add up: 2+1+1+2+2+4+4 = 16 in the first bar and
    // 2+1+1+2+2+8 = 16 in the second.
    s.motif('A', "0:2 0:1 0:1 2:2 4:2 3:4 1:4 | 2:2 2:1 2:1 4:2 5:2 4:8");
    s.motif('B', "7:3 6:1 5:2 4:2 5:4 3:4 | 4:3 3:1 2:2 1:2 2:8");
    s.motif('C', "4:2 5:2 6:2 7:2 6:4 4:4 | 5:2 3:2 1:2 -1:2 0:8");
    s.motif('D', "2:4 4:4 7:6 6:2 | 5:8 4:8");
    s.motif('E', "3:2 4:2 5:2 6:2 7:4 5:4 | 4:4 2:4 3:8");
    s.motif('F', "4:2 5:2 4:2 3:2 2:4 1:4 | 4:16");
    const char *march = "0 3 3 2 0 3 6 0";
    // The pizzicato plays its chords with octave -1, below the normal voicing. Setting crash to
    // false drops the cymbal that a section otherwise has by default, so the track starts, and
    // restarts on each loop, without one.
    s.section({.chords = "0 3 0 4",
               .drums = Drums::march,
               .bass = Bass::rootFifth,
               .layers = {{arp, Comp::block, -1, 84}},
               .velocity = 84,
               .crash = false});
    s.section({.chords = march,
               .melody = "@A @B @A @C",
               .melodyOctave = 1,
               .drums = Drums::march,
               .bass = Bass::rootFifth,
               .layers = {{arp, Comp::block, -1, 84}, {pad, Comp::pad, 0, 56}}});
    // "-2" places the counter two scale steps down, a third that is minor or major as the scale
    // falls: degree 2 goes to 0, 3 semitones, but degree 4 goes to 2, 4 semitones. As
    // counterOctave is left at 0 while the melody is at 1, the clarinet sounds a further octave
    // down, a tenth below the piccolo.
    s.section({.chords = march,
               .melody = "@A @B @A @C",
               .melodyOctave = 1,
               .counter = "@A-2 @B-2 @A-2 @C-2",
               .counterChannel = stabs,
               .doubleChannel = second,
               .doubleOctave = 2,
               .drums = Drums::march,
               .bass = Bass::rootFifth,
               .layers = {{arp, Comp::block, -1, 86}, {pad, Comp::pad, 0, 60}}});
    // The M in "4M" is needed: the dorian triad on degree 4 is minor, with its third 10 semitones
    // above the tonic. Forcing it major lifts that note to 11, the leading note, which pulls back
    // to the tonic chord at the start of the next section.
    s.section({.chords = "0 3 3 6 3 2 4 4M",
               .melody = "@D @D-2 @E @F",
               .melodyChannel = stabs,
               .melodyOctave = 1,
               .drums = Drums::half,
               .bass = Bass::whole,
               .layers = {{arp, Comp::arp8, 0, 76}, {pad, Comp::pad, 0, 62}},
               .velocity = 84});
    // Takes the chords and tune of the section before and hands the melody back to the piccolo.
    // The clarinet stays on the tune as the doubling voice, an octave setting lower.
    s.section({.chords = "0 3 3 6 3 2 4 4M",
               .melody = "@D @D-2 @E @F",
               .melodyOctave = 1,
               .doubleChannel = stabs,
               .doubleOctave = 0,
               .drums = Drums::march,
               .bass = Bass::rootFifth,
               .layers = {{arp, Comp::arp8, 0, 80}, {pad, Comp::pad, 0, 64}}});
    s.section({.chords = march,
               .melody = "@A @B @A @C",
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 2,
               .drums = Drums::march,
               .bass = Bass::rootFifth,
               .layers = {{arp, Comp::block, -1, 88}, {pad, Comp::pad, 0, 62}},
               .velocity = 94});
    return s.finish();
}

// Minor-key track of 6 * 8 + 4 = 52 bars. The verse and hook share the motifs below; the violin
// and saw lead trade places between the two hooks, one carrying the tune and the other doubling
// it.
Score track03() {
    Song s("誰も知らない真夜中戦争", 168, 4, aeolian, 64);
    s.instrument(lead, sawLead, 92, 64, 35);
    s.instrument(second, violin, 90, 44, 45);
    s.instrument(pad, strings, 74, 64, 50);
    s.instrument(arp, distortion, 70, 84, 25);
    s.instrument(bass, pickBass, 104, 64, 15);
    s.instrument(stabs, brass, 78, 56, 35);
    // The third argument replaces drumKit()'s default reverb of 30 with a drier 25, and 104 raises
    // the default volume of 100.
    s.drumKit(powerKit, 104, 25);
    s.motif('A', "7:2 7:2 6:2 7:4 4:2 5:4 | 3:4 4:2 3:2 2:4 0:4");
    s.motif('B', "0:2 2:2 3:2 4:2 5:4 7:4 | 6:6 4:2 2:8");
    s.motif('C', "9:4 8:2 7:2 8:4 6:4 | 7:12 r:4");
    s.motif('D', "2:4 4:4 5:4 7:4 | 6:8 5:4 4:4");
    s.motif('E', "5:2 4:2 5:2 6:2 7:4 8:4 | 6#:4 4:4 1:8");
    // Spells out the chord it is played over. In this hook F falls on the two "4M" bars, whose
    // notes are degrees 4, 6# and 8, and 9 just passes by. A plain 6 would sound a semitone below
    // the chord's major third, so changing 4M to 4 means changing the 6# as well.
    s.motif('F', "4:2 6#:2 8:2 6#:2 4:2 6#:2 8:2 9:2 | 8:4 6#:4 4:8");
    const char *verse = "0 3 5 0 0 3 3 4";
    const char *hook = "2 6 2 0 5 6 4M 4M";
    s.section({.chords = verse,
               .melody = "@A @B @A @C",
               .melodyOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::eighths,
               .layers = {{arp, Comp::pulse8, -1, 80}, {pad, Comp::pad, 0, 60}}});
    // The layers play in separate registers and roles: distortion repeats eighths an octave down,
    // brass adds stabs, and the strings hold the chords quietly underneath at velocity 64.
    s.section(
        {.chords = verse,
         .melody = "@A @B @A @C",
         .melodyOctave = 1,
         .doubleChannel = second,
         .doubleOctave = 0,
         .drums = Drums::drive,
         .bass = Bass::eighths,
         .layers = {{arp, Comp::pulse8, -1, 82}, {stabs, Comp::stabs, 0, 78}, {pad, Comp::pad, 0, 64}}});
    s.section({.chords = hook,
               .melody = "@D @D+1 @E @F",
               .melodyChannel = second,
               .melodyOctave = 1,
               .doubleChannel = lead,
               .doubleOctave = 0,
               .drums = Drums::drive,
               .bass = Bass::gallop,
               .layers = {{arp, Comp::pulse8, -1, 84}, {pad, Comp::pad, 0, 70}},
               .velocity = 96});
    // Half-time drums and long notes of 8 or 16 sixteenths make a rest between two fast stretches.
    // The tempo itself stays the same, since a Section carries no tempo.
    s.section({.chords = "3 4 5 6 3 4 5 5",
               .melody = "7:8 6:8 | 5:8 4:8 | 3:8 4:8 | 5:16 | 7:8 9:8 | 8:8 7:8 | 6:16 | 4:16",
               .melodyChannel = second,
               .melodyOctave = 1,
               .drums = Drums::half,
               .bass = Bass::whole,
               .layers = {{pad, Comp::pad, 0, 72}, {arp, Comp::arp8, 0, 60}},
               .velocity = 86});
    s.section(
        {.chords = verse,
         .melody = "@A @B @A @C",
         .melodyOctave = 1,
         .doubleChannel = second,
         .doubleOctave = 1,
         .drums = Drums::drive,
         .bass = Bass::eighths,
         .layers = {{arp, Comp::pulse8, -1, 84}, {stabs, Comp::stabs, 0, 80}, {pad, Comp::pad, 0, 66}}});
    s.section({.chords = hook,
               .melody = "@D @D+1 @E @F",
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 0,
               .drums = Drums::drive,
               .bass = Bass::gallop,
               .layers = {{arp, Comp::pulse8, -1, 86}, {stabs, Comp::stabs, 0, 80}, {pad, Comp::pad, 0, 72}},
               .velocity = 100});
    // A four-bar turnaround back to the loop start. The lead ends by holding 6#, which is 11
    // semitones above the tonic, and motif A opens the track on 7, which is 12, so the tune
    // resolves up a semitone across the seam, over 4M going to 0.
    s.section({.chords = "0 5 6 4M",
               .melody = "7:4 6:4 5:4 7:4 | 5:8 4:8 | 6:8 5:8 | 6#:16",
               .melodyOctave = 1,
               .drums = Drums::half,
               .bass = Bass::eighths,
               .layers = {{arp, Comp::pulse8, -1, 80}},
               .velocity = 92});
    return s.finish();
}

// The one track in three: a bar is 12 sixteenths instead of 16, and each phrase below is counted
// to that. It runs 4 + 7 * 8 + 4 = 64 bars, or 192 beats, about 69 seconds at 168.
Score track04() {
    Song s("ロマンチックロード", 168, 3, aeolian, 57);
    s.instrument(lead, violin, 104, 60, 60);
    s.instrument(second, oboe, 88, 74, 55);
    s.instrument(pad, slowStrings, 70, 64, 70);
    s.instrument(arp, harpsichord, 78, 44, 45);
    s.instrument(bass, pizzicato, 100, 64, 40);
    s.instrument(stabs, cello, 80, 50, 55);
    s.drumKit(brushKit, 70, 40);
    s.motif('A', "4:4 7:4 6:2 5:2 | 4:8 2:4");
    s.motif('B', "3:4 5:4 4:2 3:2 | 2:8 0:4");
    // "-1#" is the step below the tonic, raised. In aeolian, degree -1 lies 2 semitones under the
    // tonic 57; the sharp makes it 1, giving key 56. That is the third of the "4M" chord that
    // motif C's second bar meets in the waltz, so a plain -1 would clash.
    s.motif('C', "1:4 3:4 2:2 1:2 | 0:4 -1#:4 1:4");
    s.motif('D', "4:4 6#:4 8:4 | 7:12");
    s.motif('E', "2:6 4:2 9:4 | 8:8 6:4");
    s.motif('F', "7:4 5:4 7:4 | 9:8 7:4");
    s.motif('G', "6#:4 8:4 9:4 | 8:12");
    // The d on "1d" states what the scale already gives: in aeolian the triad on degree 1 has
    // semitones 2, 5 and 8 above the tonic, which is diminished. The two M marks do change the
    // chord, as the triad on degree 4 would be minor.
    const char *valse = "0 0 3 5 1d 4M 4M 0";
    const char *trio = "2 6 6 3 5 5 4M 4M";
    s.section(
        {.chords = "0 5 3 4M", .bass = Bass::waltz, .layers = {{arp, Comp::waltz, 0, 76}}, .velocity = 80});
    s.section({.chords = valse,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .drums = Drums::waltz,
               .bass = Bass::waltz,
               .layers = {{arp, Comp::waltz, 0, 78}, {pad, Comp::pad, 0, 56}},
               .crash = false});
    // The cello's held notes are one per bar and each belongs to that bar's chord: for example 0
    // over the chord on 3 (degrees 3, 5, 0), 1 over 1d, then -1# over 4M. Editing the chord string
    // means checking this line bar by bar.
    s.section({.chords = valse,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .counter = "0:12 | 2:12 | 0:12 | 0:12 | 1:12 | -1#:12 | 1:12 | 0:12",
               .counterChannel = stabs,
               .counterOctave = 0,
               .drums = Drums::waltz,
               .bass = Bass::waltz,
               .layers = {{arp, Comp::waltz, 0, 78}, {pad, Comp::pad, 0, 60}},
               .crash = false});
    s.section({.chords = trio,
               .melody = "@E @E-1 @F @G",
               .melodyChannel = second,
               .melodyOctave = 1,
               .drums = Drums::waltz,
               .bass = Bass::waltz,
               .layers = {{arp, Comp::arpUpDown, 0, 64}, {pad, Comp::pad, 0, 62}},
               .velocity = 86,
               .crash = false});
    s.section({.chords = trio,
               .melody = "@E @E-1 @F @G",
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 0,
               .drums = Drums::waltz,
               .bass = Bass::waltz,
               .layers = {{arp, Comp::waltz, 0, 80}, {pad, Comp::pad, 0, 64}},
               .crash = false});
    // The harpsichord has the melody, so its usual waltz figure moves to the cello, an octave
    // lower. The channel arp is then free of accompaniment notes that could cut the tune short.
    s.section({.chords = valse,
               .melody = "@A @B @C @D",
               .melodyChannel = arp,
               .melodyOctave = 1,
               .bass = Bass::waltz,
               .layers = {{pad, Comp::pad, 0, 58}, {stabs, Comp::waltz, -1, 60}},
               .velocity = 82});
    s.section({.chords = valse,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::waltz,
               .bass = Bass::waltz,
               .layers = {{arp, Comp::waltz, 0, 80}, {pad, Comp::pad, 0, 66}},
               .velocity = 96,
               .crash = false});
    // The cello moves down step by step under the trio, 2 1 1 0 0 0 -1# -1#, with each note a
    // member of its bar's chord. The last two bars use the raised step because the chords there
    // are 4M.
    s.section({.chords = trio,
               .melody = "@E @E-1 @F @G",
               .melodyChannel = arp,
               .melodyOctave = 1,
               .counter = "2:12 | 1:12 | 1:12 | 0:12 | 0:12 | 0:12 | -1#:12 | -1#:12",
               .counterChannel = stabs,
               .counterOctave = 0,
               .drums = Drums::waltz,
               .bass = Bass::waltz,
               .layers = {{pad, Comp::pad, 0, 64}},
               .velocity = 90,
               .crash = false});
    // Closing four bars. The cello's long notes 7, 5 and 3 are each in the chord below them, and
    // the final 6# and 4 belong to 4M, which leads into the tonic chord that opens the track
    // again.
    s.section({.chords = "5 3 1d 4M",
               .melody = "7:12 | 5:12 | 3:12 | 6#:8 4:4",
               .melodyChannel = stabs,
               .bass = Bass::waltz,
               .layers = {{arp, Comp::waltz, 0, 72}, {pad, Comp::pad, 0, 60}},
               .velocity = 84});
    return s.finish();
}

// The harmonic minor scale already has its seventh step raised, 11 semitones above the tonic, so
// these phrases need no "6#" and the chord on 4 comes out major without an M. Switching the mode
// to aeolian would flatten both and lose the pull to the tonic.
Score track05() {
    Song s("機械人形は人の夢を見るのか？", 150, 4, harmonicMinor, 60);
    s.instrument(lead, calliope, 96, 64, 40);
    s.instrument(second, musicBox, 84, 40, 55);
    s.instrument(pad, synthStrings, 70, 64, 60);
    // The same music box as second but on its own channel and panned to the other side, 88 against
    // 40. The running sixteenths here and the doubled tune there can meet on a key without one's
    // release ending the other.
    s.instrument(arp, musicBox, 76, 88, 45);
    s.instrument(bass, synthBass, 100, 64, 15);
    s.instrument(stabs, celesta, 74, 70, 50);
    s.drumKit(electronicKit, 96, 25);
    s.motif('A', "0:2 2:2 4:2 7:2 6:4 4:4 | 5:2 4:2 2:2 1:2 2:8");
    s.motif('B', "4:3 4:1 5:2 4:2 2:4 0:4 | 1:2 2:2 1:2 -1:2 -3:8");
    s.motif('C', "7:4 6:2 7:2 9:4 7:4 | 8:2 7:2 6:2 5:2 4:8");
    // The closing bar is shaped for the split chord "4|0" at the end of gears: degrees 1 and 4
    // fill the first 8 sixteenths and belong to the chord on 4, then 0 lasts the other 8 over the
    // tonic chord.
    s.motif('D', "5:4 4:4 3:4 2:4 | 1:4 4:4 0:8");
    // Eight tokens for eight bars; the last holds two chords, so the harmony gets home to the
    // tonic within the section and not at the start of the next.
    const char *gears = "0 5 0 4 5 4 3 4|0";
    const char *dream =
        "4:8 2:4 4:4 | 7:12 6:4 | 5:8 7:4 5:4 | 4:16 | 3:8 5:4 3:4 | 2:8 0:8 | 1:4 2:4 4:4 6:4 | 4:16";
    s.section({.chords = "0 5 3 4",
               .drums = Drums::half,
               .bass = Bass::pulse,
               .layers = {{arp, Comp::arp16, 1, 76}},
               .velocity = 82,
               .crash = false});
    s.section({.chords = gears,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .drums = Drums::fourFloor,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 1, 74}, {pad, Comp::pad, 0, 58}}});
    s.section({.chords = gears,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 2,
               .drums = Drums::drive,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 1, 76}, {stabs, Comp::stabs, 1, 66}, {pad, Comp::pad, 0, 62}}});
    // The synth strings double the celesta's tune instead of holding chords, so pad is missing
    // from the layers. The harmony is carried by the music box sixteenths and the whole-note bass.
    s.section({.chords = "2 2 5 5 3 3 4 4",
               .melody = dream,
               .melodyChannel = stabs,
               .melodyOctave = 1,
               .doubleChannel = pad,
               .doubleOctave = 0,
               .drums = Drums::half,
               .bass = Bass::whole,
               .layers = {{arp, Comp::arp16, 1, 66}},
               .velocity = 84});
    s.section({.chords = gears,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 2,
               .drums = Drums::drive,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 1, 76}, {pad, Comp::pad, 0, 64}},
               .velocity = 94});
    s.section({.chords = "2 2 5 5 3 3 4 4",
               .melody = dream,
               .melodyOctave = 1,
               .doubleChannel = stabs,
               .doubleOctave = 1,
               .drums = Drums::fourFloor,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 1, 72}, {pad, Comp::pad, 0, 66}},
               .velocity = 94});
    // The music box on arp leaves its sixteenths to double the melody, and the celesta stabs take
    // over the rhythm. With velocity 98 this is the loudest setting in the track, just before the
    // loop returns to 82.
    s.section({.chords = gears,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .doubleChannel = arp,
               .doubleOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::octaves,
               .layers = {{stabs, Comp::stabs, 1, 70}, {pad, Comp::pad, 0, 66}},
               .velocity = 98});
    return s.finish();
}

// Six sections of eight bars make 48 bars, about 103 seconds at 112. The track has two tunes, the
// motifs and the string mist, which are first heard apart and later laid over each other.
Score track06() {
    Song s("道なき未知の森", 112, 4, dorian, 64);
    s.instrument(lead, panFlute, 104, 60, 70);
    s.instrument(second, ocarina, 82, 80, 70);
    s.instrument(pad, warmPad, 74, 64, 80);
    s.instrument(arp, marimba, 82, 44, 50);
    s.instrument(bass, fretless, 98, 64, 35);
    s.instrument(stabs, harp, 70, 84, 60);
    s.drumKit(roomKit, 84, 50);
    s.motif('A', "4:6 3:2 4:4 6:4 | 7:8 6:4 4:4");
    s.motif('B', "3:4 2:4 0:4 2:4 | 1:16");
    s.motif('C', "4:2 5:2 6:2 7:2 8:8 | 9:4 7:4 6:8");
    s.motif('D', "4:4 3:4 2:4 1:4 | 0:16");
    const char *path = "0 6 3 4 6 3 4 0";
    // Opens with a rest of 8, half a bar, and does the same in bar five. When this line runs as a
    // counter-melody it therefore enters after the main tune has begun its phrase, and its long
    // notes fill the gaps.
    const char *mist = "r:8 7:8 | 6:12 4:4 | 5:16 | 6:16 | r:8 7:4 9:4 | 8:12 7:4 | 6:8 5:8 | 4:16";
    s.section({.chords = path,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .bass = Bass::whole,
               .layers = {{arp, Comp::arp8, 0, 74}, {pad, Comp::pad, 0, 62}},
               .velocity = 84});
    s.section({.chords = path,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .drums = Drums::taiko,
               .bass = Bass::rootFifth,
               .layers = {{arp, Comp::arp8, 0, 78}, {pad, Comp::pad, 0, 64}}});
    s.section({.chords = "0 6 5 6 0 6 3 3",
               .melody = mist,
               .melodyChannel = second,
               .melodyOctave = 1,
               .drums = Drums::half,
               .bass = Bass::whole,
               .layers = {{stabs, Comp::arpUpDown, 0, 66}, {pad, Comp::pad, 0, 70}},
               .velocity = 84});
    // Puts mist over the chords of path, although it is introduced over "0 6 5 6 0 6 3 3". Both
    // strings are eight bars, which is what allows the swap. The ocarina keeps to octave 0 here so
    // that it stays beneath the pan flute at 1.
    s.section({.chords = path,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .counter = mist,
               .counterChannel = second,
               .counterOctave = 0,
               .drums = Drums::taiko,
               .bass = Bass::rootFifth,
               .layers = {{arp, Comp::arp16, 0, 70}, {pad, Comp::pad, 0, 66}}});
    s.section({.chords = "0 6 5 6 0 6 3 3",
               .melody = mist,
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 0,
               .drums = Drums::taiko,
               .bass = Bass::rootFifth,
               .layers = {{arp, Comp::arp8, 0, 74}, {pad, Comp::pad, 0, 70}},
               .velocity = 92});
    s.section({.chords = path,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .doubleChannel = stabs,
               .doubleOctave = 1,
               .drums = Drums::taiko,
               .bass = Bass::rootFifth,
               .layers = {{arp, Comp::arp8, 0, 78}, {pad, Comp::pad, 0, 66}},
               .velocity = 94});
    return s.finish();
}

// Six sections of eight bars at 160, each bar lasting 1.5 seconds: 72 seconds in all. In the
// ionian mode degree -1 is already a semitone under the tonic, so motif D can lead home with a
// plain -1.
Score track07() {
    Song s("-Nature Magi-天然少女", 160, 4, ionian, 65);
    s.instrument(lead, clarinet, 104, 60, 40);
    s.instrument(second, xylophone, 80, 80, 40);
    s.instrument(pad, strings, 66, 64, 50);
    s.instrument(arp, marimba, 70, 40, 40);
    s.instrument(bass, slapBass, 100, 64, 20);
    s.instrument(stabs, brass, 84, 70, 35);
    s.drumKit(standardKit, 100, 25);
    // "4#" is a passing note outside the scale. With the tonic at 65, degree 4 is key 72 and
    // degree 5 is key 74; the sharp supplies 73, so the tune slides up by semitones.
    s.motif('A', "0:2 2:2 4:2 4#:2 5:4 4:4 | 2:2 3:2 2:2 1:2 0:8");
    s.motif('B', "5:2 5:2 7:2 5:2 4:4 2:4 | 3:2 3:2 5:2 3:2 1:8");
    s.motif('C', "4:2 6:2 7:2 9:2 8:4 7:4 | 6:2 5:2 4:2 2:2 4:8");
    s.motif('D', "2:2 4:2 3:2 1:2 0:4 -1:4 | 0:16");
    const char *tune = "0 0 3 1 0 4 4 0";
    // One two-bar figure moved to follow the chords 5 5 1 1 3 3: it starts as 5 7 9 8 | 7 5, then
    // four steps lower as 1 3 5 4 | 3 1, then two higher as 3 5 7 6 | 5 3. The last two bars run
    // through the notes of the chord on 4 and end with half a bar of rest.
    const char *bridge =
        "5:4 7:4 9:6 8:2 | 7:8 5:8 | 1:4 3:4 5:6 4:2 | 3:8 1:8 | 3:4 5:4 7:6 6:2 | 5:8 3:8 | "
        "4:2 6:2 8:2 6:2 4:2 6:2 8:2 6:2 | 4:8 r:8";
    s.section({.chords = tune,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .drums = Drums::shuffle,
               .bass = Bass::octaves,
               .layers = {{stabs, Comp::stabs, 0, 78}, {arp, Comp::arp8, 1, 62}}});
    s.section({.chords = tune,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::rock,
               .bass = Bass::octaves,
               .layers = {{stabs, Comp::stabs, 0, 80}, {pad, Comp::pad, 0, 58}}});
    // The brass carries the tune, so its stabs are dropped and the marimba and strings accompany.
    // The walking bass is paired with half-time drums here and with a full rock beat when this
    // bridge returns.
    s.section({.chords = "5 5 1 1 3 3 4 4",
               .melody = bridge,
               .melodyChannel = stabs,
               .melodyOctave = 0,
               .drums = Drums::half,
               .bass = Bass::walking,
               .layers = {{arp, Comp::arp8, 1, 66}, {pad, Comp::pad, 0, 64}},
               .velocity = 88});
    // Here counterOctave is 1, the same as the melody, so the xylophone runs a plain third below
    // the clarinet, without the extra octave that a setting of 0 would add.
    s.section({.chords = tune,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .counter = "@A-2 @B-2 @C-2 @D-2",
               .counterChannel = second,
               .counterOctave = 1,
               .drums = Drums::rock,
               .bass = Bass::octaves,
               .layers = {{stabs, Comp::stabs, 0, 80}, {pad, Comp::pad, 0, 60}}});
    s.section({.chords = "5 5 1 1 3 3 4 4",
               .melody = bridge,
               .melodyOctave = 1,
               .doubleChannel = stabs,
               .doubleOctave = 0,
               .drums = Drums::rock,
               .bass = Bass::walking,
               .layers = {{arp, Comp::arp8, 1, 68}, {pad, Comp::pad, 0, 64}},
               .velocity = 94});
    s.section({.chords = tune,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::octaves,
               .layers = {{stabs, Comp::stabs, 0, 84}, {pad, Comp::pad, 0, 62}},
               .velocity = 98});
    return s.finish();
}

// In two parts: a slow introduction that is heard once, then a body of 6 * 8 = 48 bars at 160, 72
// seconds long. The calls must keep this order, as beginBody() is what ends the introduction.
Score track08() {
    Song s("Persistent Mind-天使廻廊", 160, 4, aeolian, 62);
    s.instrument(lead, brass, 100, 64, 45);
    s.instrument(second, strings, 92, 50, 55);
    s.instrument(pad, choir, 78, 64, 80);
    s.instrument(arp, distortion, 66, 84, 25);
    s.instrument(bass, pickBass, 104, 64, 15);
    s.instrument(stabs, churchOrgan, 76, 70, 70);
    s.instrument(extra, timpani, 96, 64, 50);
    s.drumKit(powerKit, 104, 30);
    // The intro: organ and choir at half the body's tempo, nine slow bars that end exactly at 27 s.
    s.intro(27000);
    // Nine chord tokens, nine melody bars and nine timpani bars have to agree, because the tempo
    // is derived from the length: 27000 ms over 9 * 16 = 144 sixteenths is 187.5 ms each, or 80
    // beats a minute. A tenth bar would speed up the whole introduction. The timpani play just the
    // tonic and -3, the fifth below it in pitch class terms, and end in repeated eighths under the
    // snare roll.
    s.section({.chords = "0 5 3 4M 0 5 6 4M 4M",
               .melody = "7:16 | 7:8 9:8 | 8:16 | 8:8 6#:8 | 7:16 | 9:12 8:4 | 7:8 6:8 | 6#:16 | 6#:8 r:8",
               .melodyChannel = pad,
               .melodyOctave = 0,
               .counter =
                   "0:16 | r:16 | 0:16 | -3:16 | 0:16 | r:16 | r:8 0:4 0:4 | -3:16 | -3:2 -3:2 -3:2 -3:2 "
                   "-3:2 -3:2 -3:2 -3:2",
               .counterChannel = extra,
               .counterOctave = -1,
               .bass = Bass::whole,
               .layers = {{stabs, Comp::pad, 0, 74}},
               .velocity = 84,
               .rollIn = true});
    // The body sets its tempo outright, where the introduction took its own from a duration.
    // Sections from here on belong to the loop.
    s.beginBody(160);
    s.motif('A', "0:4 4:4 3:2 2:2 1:2 2:2 | 4:12 2:4");
    s.motif('B', "3:4 5:4 4:2 3:2 2:2 3:2 | 1:12 -1#:4");
    s.motif('C', "5:4 4:2 5:2 7:4 5:4 | 6#:8 4:8");
    // Its second bar sits on "4M|0": the raised -1# is the last note before the middle of the bar,
    // and the 0 after it lands exactly as the chord changes to the tonic, 2+2+2+2 = 8 sixteenths
    // in.
    s.motif('D', "7:4 6#:4 5:4 4:4 | 3:2 2:2 1:2 -1#:2 0:8");
    const char *march = "0 0 3 4M 5 4M 5 4M|0";
    const char *rise = "2:8 4:8 | 6:16 | 5:8 4:4 2:4 | 4:16 | 2:8 4:8 | 8:12 7:4 | 5:8 3:8 | 4:16";
    s.section({.chords = march,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::eighths,
               .layers = {{arp, Comp::pulse8, -1, 80}, {stabs, Comp::pad, 0, 56}}});
    s.section({.chords = march,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::gallop,
               .layers = {{arp, Comp::pulse8, -1, 82}, {pad, Comp::pad, 0, 66}}});
    // Strings and choir share the tune, so the organ takes the held chords that the choir plays
    // elsewhere. Half-time drums and whole-note bass thin the texture before the march returns.
    s.section({.chords = "2 6 5 2 2 6 3 4M",
               .melody = rise,
               .melodyChannel = second,
               .melodyOctave = 1,
               .doubleChannel = pad,
               .doubleOctave = 1,
               .drums = Drums::half,
               .bass = Bass::whole,
               .layers = {{arp, Comp::arp8, 0, 62}, {stabs, Comp::pad, 0, 62}},
               .velocity = 88});
    s.section({.chords = march,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::eighths,
               .layers = {{arp, Comp::pulse8, -1, 82}, {pad, Comp::pad, 0, 66}}});
    s.section({.chords = "2 6 5 2 2 6 3 4M",
               .melody = rise,
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::gallop,
               .layers = {{arp, Comp::pulse8, -1, 84}, {pad, Comp::pad, 0, 72}},
               .velocity = 96});
    // The fullest setting: organ and choir both hold chords, at 60 and 72, behind brass and
    // strings in the same octave. Its last bar resolves to the tonic, the chord on which the loop
    // body also begins.
    s.section({.chords = march,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::gallop,
               .layers = {{arp, Comp::pulse8, -1, 86}, {pad, Comp::pad, 0, 72}, {stabs, Comp::pad, 0, 60}},
               .velocity = 100});
    return s.finish();
}

// The introduction's length comes from its bars: 13 bars of four beats at 84 last 13 * 4 * 60 / 84
// = 37.142857 seconds, given as 37142 ms. The body then runs 48 bars at 168, about 69 seconds.
Score track09() {
    Song s("可愛いメイドは好きですか？", 84, 4, ionian, 55);
    s.instrument(lead, harpsichord, 96, 60, 45);
    s.instrument(second, flute, 86, 76, 55);
    s.instrument(pad, strings, 70, 64, 60);
    s.instrument(arp, pizzicato, 84, 44, 45);
    s.instrument(bass, acousticBass, 100, 64, 25);
    s.instrument(stabs, brass, 80, 70, 35);
    s.instrument(extra, violin, 100, 54, 45);
    s.drumKit(standardKit, 100, 25);
    // A slow, polite minuet of thirteen bars; then the same key at double speed.
    s.intro(37142);
    // The flute's counter is written without bar marks, 13 notes or rests of 16 sixteenths each.
    // It answers in bars 4 and 8, where the harpsichord holds a single note, and then sustains
    // from bar 9 to the end.
    s.section({.chords = "0 3 0 0 5 3 4 0 5 4 0 1 4",
               .melody = "4:4 2:2 3:2 4:4 7:4 | 5:4 3:2 4:2 5:8 | 4:2 3:2 2:2 1:2 2:4 4:4 | 2:16 | "
                         "2:4 0:2 1:2 2:4 5:4 | 3:4 1:2 2:2 3:8 | 1:2 2:2 3:2 4:2 5:4 6:4 | 7:16 | "
                         "5:4 7:4 9:4 7:4 | 6:4 8:4 11:8 | 9:4 7:4 5:4 2:4 | 5:4 4:4 3:4 1:4 | 4:16",
               .melodyOctave = 1,
               .counter = "r:16 r:16 r:16 4:16 r:16 r:16 r:16 2:16 0:16 1:16 2:16 0:16 -1:16",
               .counterChannel = second,
               .counterOctave = 1,
               .bass = Bass::rootFifth,
               .layers = {{arp, Comp::block, 0, 72}, {pad, Comp::pad, 0, 50}},
               .velocity = 84,
               .rollIn = true});
    s.beginBody(168);
    s.motif('A', "7:2 6:2 7:2 9:2 7:4 4:4 | 5:2 4:2 5:2 6:2 8:8");
    s.motif('B', "5:2 4:2 5:2 7:2 5:4 2:4 | 3:2 2:2 3:2 4:2 5:8");
    s.motif('C', "7:2 9:2 11:2 9:2 7:4 4:4 | 6:2 5:2 4:2 3:2 4:8");
    s.motif('D', "3:2 5:2 7:2 5:2 3:4 2:4 | 1:4 3:4 6:4 4:4");
    const char *serve = "0 4 5 3 0 4 3 4";
    // The repeated 3+3+2 pattern fills two beats with three strokes, so the accents fall off the
    // beat and meet it again at sixteenth 8. Degrees above 7 go on into the next octave: 11 is
    // degree 4 an octave up, and 12 is degree 5.
    const char *curtsy = "7:3 7:3 7:2 9:4 7:4 | 8:3 8:3 8:2 6:8 | 9:3 9:3 9:2 11:4 9:4 | 12:8 11:8 | "
                         "10:3 10:3 10:2 9:4 7:4 | 8:3 8:3 8:2 6:4 4:4 | 5:4 6:4 7:4 8:4 | 8:16";
    s.section({.chords = serve,
               .melody = "@A @B @C @D",
               .melodyChannel = extra,
               .melodyOctave = 0,
               .doubleChannel = lead,
               .doubleOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 0, 66}, {pad, Comp::pad, 0, 58}}});
    // Three lines move together: the violin at octave 0, the flute two scale steps under it in the
    // same octave, and the harpsichord repeating the violin an octave higher.
    s.section({.chords = serve,
               .melody = "@A @B @C @D",
               .melodyChannel = extra,
               .melodyOctave = 0,
               .counter = "@A-2 @B-2 @C-2 @D-2",
               .counterChannel = second,
               .counterOctave = 0,
               .doubleChannel = lead,
               .doubleOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::octaves,
               .layers = {{stabs, Comp::stabs, 0, 76}, {pad, Comp::pad, 0, 62}}});
    s.section({.chords = "3 4 2 5 3 4 5 4",
               .melody = curtsy,
               .melodyChannel = lead,
               .melodyOctave = 0,
               .doubleChannel = second,
               .doubleOctave = 0,
               .drums = Drums::rock,
               .bass = Bass::walking,
               .layers = {{arp, Comp::arp8, 0, 70}, {pad, Comp::pad, 0, 62}},
               .velocity = 92});
    s.section({.chords = serve,
               .melody = "@A @B @C @D",
               .melodyChannel = extra,
               .melodyOctave = 0,
               .doubleChannel = lead,
               .doubleOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 0, 68}, {stabs, Comp::stabs, 0, 74}, {pad, Comp::pad, 0, 62}}});
    s.section({.chords = "3 4 2 5 3 4 5 4",
               .melody = curtsy,
               .melodyChannel = extra,
               .melodyOctave = 0,
               .doubleChannel = lead,
               .doubleOctave = 0,
               .drums = Drums::drive,
               .bass = Bass::octaves,
               .layers = {{stabs, Comp::stabs, 0, 78}, {pad, Comp::pad, 0, 66}},
               .velocity = 96});
    s.section({.chords = serve,
               .melody = "@A @B @C @D",
               .melodyChannel = extra,
               .melodyOctave = 0,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 0, 70}, {stabs, Comp::stabs, 0, 80}, {pad, Comp::pad, 0, 66}},
               .velocity = 98});
    return s.finish();
}

// Orchestral track of 48 bars, 76.8 seconds at 150. The two chord plans are law and chaos; law
// returns between the chaos sections and also closes the track.
Score track10() {
    Song s("-Law or Chaos-堕天再臨", 150, 4, aeolian, 57);
    s.instrument(lead, trumpet, 98, 60, 50);
    s.instrument(second, strings, 94, 70, 60);
    s.instrument(pad, choir, 84, 64, 80);
    s.instrument(arp, tremolo, 70, 44, 55);
    s.instrument(bass, contrabass, 100, 64, 35);
    s.instrument(stabs, frenchHorn, 84, 50, 55);
    s.instrument(extra, timpani, 100, 64, 50);
    s.drumKit(orchestraKit, 100, 45);
    s.motif('A', "0:4 4:4 7:6 6#:2 | 7:4 9:4 8:8");
    s.motif('B', "5:4 4:4 3:4 2:4 | 3:4 1:4 -1#:8");
    s.motif('C', "2:4 4:4 7:4 9:4 | 8:6 7:2 6:8");
    // Fits "3|4M" in bar seven of law: 5 and 7 belong to the chord on 3, and 6# and 4 to the major
    // chord on 4. Motif C, over the chord on 6, uses the plain 6 instead, since that chord's root
    // is the unraised note.
    s.motif('D', "5:4 7:4 6#:4 4:4 | 7:16");
    const char *law = "0 0 5 4M 2 6 3|4M 0";
    const char *chaos = "9:8 8:4 7:4 | 8:8 6:8 | 7:8 9:4 11:4 | 11:8 9:8 | 9:8 8:4 7:4 | 8:8 9:8 | "
                        "7:4 6#:4 7:4 8:4 | 6#:16";
    // Not a drum style but a melody phrase: its two bars strike degree 0 alone, and the sections
    // that use it send it to the timpani channel with counterOctave -1. With tonic 57 that makes
    // key 45.
    const char *drums = "0:4 r:4 0:2 0:2 r:4 | 0:4 r:4 0:2 0:2 0:4";
    // Begins without drums or crash-heavy rhythm: the horn states the tune at octave 0 while choir
    // and tremolo strings hold the chords.
    s.section({.chords = law,
               .melody = "@A @B @C @D",
               .melodyChannel = stabs,
               .melodyOctave = 0,
               .bass = Bass::whole,
               .layers = {{pad, Comp::pad, 0, 70}, {arp, Comp::pad, 0, 60}},
               .velocity = 84});
    s.section({.chords = law,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .counter = drums,
               .counterChannel = extra,
               .counterOctave = -1,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::taiko,
               .bass = Bass::eighths,
               .layers = {{arp, Comp::arp16, 0, 66}, {pad, Comp::pad, 0, 70}}});
    // The choir sings the tune with the strings doubling it, so neither holds chords; the horn is
    // given the pad style instead. The closing 6# over 4M leads back to the tonic chord of law.
    s.section({.chords = "5 6 2 0 5 6 4M 4M",
               .melody = chaos,
               .melodyChannel = pad,
               .melodyOctave = 0,
               .doubleChannel = second,
               .doubleOctave = 0,
               .drums = Drums::half,
               .bass = Bass::whole,
               .layers = {{arp, Comp::arp16, 0, 70}, {stabs, Comp::pad, 0, 66}},
               .velocity = 94});
    s.section({.chords = law,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::taiko,
               .bass = Bass::gallop,
               .layers = {{arp, Comp::arp16, 0, 68}, {pad, Comp::pad, 0, 72}}});
    s.section({.chords = "5 6 2 0 5 6 4M 4M",
               .melody = chaos,
               .melodyOctave = 1,
               .doubleChannel = pad,
               .doubleOctave = 0,
               .drums = Drums::taiko,
               .bass = Bass::gallop,
               .layers = {{arp, Comp::arp16, 0, 72}, {stabs, Comp::pad, 0, 68}},
               .velocity = 98});
    s.section({.chords = law,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .counter = drums,
               .counterChannel = extra,
               .counterOctave = -1,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::taiko,
               .bass = Bass::gallop,
               .layers = {{arp, Comp::arp16, 0, 72}, {pad, Comp::pad, 0, 76}},
               .velocity = 100});
    return s.finish();
}

// The body is 48 bars at 162. The introduction is twelve bars whose natural length at 162 would be
// 17.78 seconds; fixing it at 17.8 makes its tempo 48 * 60 / 17.8, about 161.8, so the change at
// the loop start is barely a step.
Score track11() {
    Song s("-PURGATORIUM-", 162, 4, aeolian, 60);
    s.instrument(lead, brass, 102, 60, 45);
    s.instrument(second, strings, 94, 72, 55);
    s.instrument(pad, choir, 82, 64, 80);
    s.instrument(arp, tremolo, 74, 44, 50);
    s.instrument(bass, pickBass, 104, 64, 15);
    s.instrument(stabs, churchOrgan, 82, 64, 75);
    s.instrument(extra, timpani, 104, 64, 50);
    s.drumKit(powerKit, 106, 30);
    // The gate opens: organ, choir and timpani over twelve bars that end exactly at 17.8 s.
    s.intro(17800);
    // The timpani build up by halving their notes: one stroke every other bar, then two a bar,
    // four in bar eleven and sixteen in bar twelve. That last bar must keep its sixteen "-3:1"
    // entries to match the 16 sixteenths of the other parts.
    s.section(
        {.chords = "0 0 5 5 3 3 4M 4M 0 5 1d 4M",
         .melody = "7:16 | 9:16 | 10:16 | 7:16 | 8:16 | 7:16 | 6#:16 | 4:16 | 7:16 | 9:16 | 8:16 | 6#:16",
         .melodyChannel = pad,
         .melodyOctave = 0,
         .counter = "0:16 | r:16 | 0:16 | r:16 | 0:16 | r:16 | -3:8 -3:8 | -3:16 | 0:8 0:8 | 0:8 0:8 | "
                    "-3:4 -3:4 -3:4 -3:4 | -3:1 -3:1 -3:1 -3:1 -3:1 -3:1 -3:1 -3:1 -3:1 -3:1 -3:1 -3:1 "
                    "-3:1 -3:1 -3:1 -3:1",
         .counterChannel = extra,
         .counterOctave = -1,
         .bass = Bass::whole,
         .layers = {{stabs, Comp::pad, 0, 76}},
         .velocity = 86,
         .rollIn = true});
    s.beginBody(162);
    s.motif('A', "7:2 6#:2 7:2 4:2 3:2 4:2 2:2 0:2 | 1:2 2:2 3:2 4:2 5:4 4:4");
    s.motif('B', "5:4 4:2 5:2 6#:4 7:4 | 8:8 6#:4 4:4");
    s.motif('C', "9:4 8:4 7:4 5:4 | 6#:4 7:4 8:8");
    s.motif('D', "7:2 8:2 9:2 11:2 10:4 9:4 | 8:4 6#:4 7:8");
    // The 4M bars fall under the second bars of motifs B, C and D, which is where those motifs use
    // 6#. The final "4M|0" matches D's ending, 8 and 6# for half a bar and then 7, the tonic.
    const char *fire = "0 3 5 4M 5 4M 0 4M|0";
    const char *wail = "9:8 8:4 7:4 | 8:8 6:8 | 7:4 9:4 11:4 9:4 | 11:16 | 12:8 11:4 9:4 | 10:8 8:8 | "
                       "8:4 6#:4 4:4 6#:4 | 8:16";
    s.section({.chords = fire,
               .melody = "@A @B @C @D",
               .melodyChannel = second,
               .melodyOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 0, 74}, {pad, Comp::pad, 0, 62}}});
    // The brass stays at octave 0 because the motifs already reach up to degree 11; the strings
    // supply the octave above. Setting both to 1 would lose the lower octave of the doubling.
    s.section({.chords = fire,
               .melody = "@A @B @C @D",
               .melodyOctave = 0,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 0, 76}, {pad, Comp::pad, 0, 68}, {stabs, Comp::pad, 0, 56}}});
    s.section({.chords = "5 6 2 2 5 6 4M 4M",
               .melody = wail,
               .melodyOctave = 0,
               .doubleChannel = pad,
               .doubleOctave = 0,
               .drums = Drums::half,
               .bass = Bass::gallop,
               .layers = {{arp, Comp::arp16, 0, 74}, {stabs, Comp::pad, 0, 62}},
               .velocity = 94});
    // Same chords, tune and bass as before, but with a breakbeat, so the change of drum style is
    // what marks this return.
    s.section({.chords = fire,
               .melody = "@A @B @C @D",
               .melodyOctave = 0,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::breakbeat,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 0, 78}, {pad, Comp::pad, 0, 70}}});
    s.section({.chords = "5 6 2 2 5 6 4M 4M",
               .melody = wail,
               .melodyOctave = 0,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::gallop,
               .layers = {{arp, Comp::arp16, 0, 78}, {pad, Comp::pad, 0, 74}, {stabs, Comp::pad, 0, 62}},
               .velocity = 100});
    s.section({.chords = fire,
               .melody = "@A @B @C @D",
               .melodyOctave = 0,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 0, 80}, {pad, Comp::pad, 0, 74}, {stabs, Comp::pad, 0, 64}},
               .velocity = 102});
    return s.finish();
}

// No drum kit is set up and no section asks for drums. Six bars at 76 would last 18.95 seconds;
// stretching them to exactly 19 gives 24 * 60 / 19, about 75.8 beats a minute, close enough to the
// body's 76 to pass unnoticed.
Score track12() {
    Song s("Veskariaの夜が更ける", 76, 4, ionian, 65);
    s.instrument(lead, flute, 100, 70, 70);
    s.instrument(second, violin, 90, 54, 70);
    s.instrument(pad, slowStrings, 76, 64, 80);
    s.instrument(arp, piano, 86, 60, 60);
    s.instrument(bass, cello, 88, 64, 50);
    s.instrument(stabs, harp, 70, 80, 60);
    s.instrument(solo, piano, 96, 64, 60);
    // Six bars of piano alone, ending exactly at 19 s.
    s.intro(19000);
    // In bar four the melody rests for the second half, 8 sixteenths, just as the suspended chord
    // resolves in the accompaniment. The accompaniment is set one octave down and the tune one up,
    // and no bass is named, so the piano is alone.
    s.section({.chords = "0 5 3 4s|4 0 4",
               .melody = "4:8 5:4 4:4 | 2:16 | 3:8 4:4 5:4 | 4:8 r:8 | 2:4 3:4 4:4 7:4 | 6:16",
               .melodyChannel = solo,
               .melodyOctave = 1,
               .layers = {{arp, Comp::arpUpDown, -1, 64}},
               .velocity = 80});
    s.beginBody(76);
    const char *night = "7:8 6:4 5:4 | 4:12 2:4 | 5:6 4:2 2:4 0:4 | 3:16 | 7:8 9:4 8:4 | 6:12 4:4 | "
                        "5:4 4:4 3:4 1:4 | 4:16";
    // Ends with two separate notes on degree 7, a bar each, so the key is struck again for bar
    // eight. Joining them into one long note would need "-" in place of the second.
    const char *deep =
        "3:8 5:4 7:4 | 6:8 4:8 | 4:8 6:4 7:4 | 9:16 | 10:8 9:4 8:4 | 8:8 7:4 6:4 | 7:16 | 7:16";
    s.section({.chords = "0 2 5 3 0 2 1 4",
               .melody = night,
               .melodyOctave = 0,
               .bass = Bass::whole,
               .layers = {{arp, Comp::arpUpDown, -1, 62}, {pad, Comp::pad, 0, 56}},
               .velocity = 84});
    s.section({.chords = "3 4 2 5 3 4 0 0",
               .melody = deep,
               .melodyChannel = second,
               .melodyOctave = 0,
               .counter = "5:16 | 4:16 | 2:16 | 3:16 | 5:16 | 4:16 | 2:16 | 4:16",
               .counterChannel = lead,
               .counterOctave = 0,
               .bass = Bass::whole,
               .layers = {{stabs, Comp::arp8, -1, 60}, {pad, Comp::pad, 0, 60}},
               .velocity = 86});
    // The violin doubles the flute an octave lower, through doubleOctave -1. The melody ends on
    // degree 4 over the chord on 4, and the loop body begins again on the tonic chord.
    s.section({.chords = "0 2 5 3 0 2 1 4",
               .melody = night,
               .melodyOctave = 0,
               .doubleChannel = second,
               .doubleOctave = -1,
               .bass = Bass::whole,
               .layers = {{arp, Comp::arpUpDown, -1, 62}, {pad, Comp::pad, 0, 60}},
               .velocity = 88});
    return s.finish();
}

// Five sections of eight bars, 40 bars in all or 100 seconds at 96. Two full-length tunes
// alternate, written out as whole phrases rather than built from motifs.
Score track13() {
    Song s("そして人は紅い夢を見る", 96, 4, ionian, 62);
    s.instrument(lead, flute, 100, 70, 60);
    s.instrument(second, strings, 86, 54, 65);
    s.instrument(pad, slowStrings, 74, 64, 75);
    s.instrument(arp, piano, 88, 60, 55);
    s.instrument(bass, fingerBass, 94, 64, 30);
    s.instrument(stabs, choir, 72, 64, 80);
    s.instrument(extra, frenchHorn, 82, 74, 60);
    // The piano tune of the first section plays over a piano accompaniment on arp, so it has this
    // second channel: with both on one, the end of an accompaniment note would silence a melody
    // note on the same key.
    s.instrument(solo, piano, 96, 60, 55);
    s.drumKit(brushKit, 84, 40);
    const char *dream =
        "2:4 4:4 7:6 6:2 | 6:8 4:8 | 5:4 4:4 2:4 4:4 | 3:12 r:4 | 2:4 4:4 7:6 9:2 | 8:8 6:8 | "
        "7:4 5:4 3:4 2:4 | 1:16";
    const char *crimson = "7:8 8:4 9:4 | 8:8 6:4 4:4 | 6:8 7:4 8:4 | 7:12 5:4 | 5:4 7:4 9:4 10:4 | 9:8 8:8 | "
                          "7:16 | 6:8 8:8";
    const char *verse = "0 4 5 3 0 4 3 4";
    const char *chorus = "3 4 2 5 3 4 0 4";
    s.section({.chords = verse,
               .melody = dream,
               .melodyChannel = solo,
               .melodyOctave = 1,
               .bass = Bass::whole,
               .layers = {{arp, Comp::arp8, -1, 62}, {pad, Comp::pad, 0, 54}},
               .velocity = 80});
    s.section({.chords = verse,
               .melody = dream,
               .melodyOctave = 1,
               .drums = Drums::ballad,
               .bass = Bass::rootFifth,
               .layers = {{arp, Comp::arp8, -1, 64}, {pad, Comp::pad, 0, 62}},
               .velocity = 86});
    s.section({.chords = chorus,
               .melody = crimson,
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 0,
               .drums = Drums::ballad,
               .bass = Bass::rootFifth,
               .layers = {{arp, Comp::block, -1, 62}, {pad, Comp::pad, 0, 66}},
               .velocity = 92});
    // The horn holds one note a bar and each is in the chord of the verse: 4 over the chords on 0
    // and 4, 2 over 5, 0 over 3, and 1 over the last 4. New verse chords would need a new line
    // here.
    s.section({.chords = verse,
               .melody = dream,
               .melodyChannel = second,
               .melodyOctave = 1,
               .counter = "4:16 | 4:16 | 2:16 | 0:16 | 4:16 | 4:16 | 0:16 | 1:16",
               .counterChannel = extra,
               .counterOctave = 0,
               .drums = Drums::ballad,
               .bass = Bass::rootFifth,
               .layers = {{arp, Comp::arp8, -1, 64}, {pad, Comp::pad, 0, 64}},
               .velocity = 90});
    s.section({.chords = chorus,
               .melody = crimson,
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 0,
               .drums = Drums::rock,
               .bass = Bass::eighths,
               .layers = {{arp, Comp::block, -1, 66}, {stabs, Comp::pad, 0, 66}, {pad, Comp::pad, 0, 68}},
               .velocity = 98});
    return s.finish();
}

// In phrygian the second step is a semitone above the tonic, key 65 over 64, and the major chord
// built on it takes the place a dominant has elsewhere. The track is 4 + 5 * 8 = 44 bars.
Score track14() {
    Song s("CIVIZATION NIGHTBIRD", 138, 4, phrygian, 64);
    s.instrument(lead, shakuhachi, 106, 60, 65);
    s.instrument(second, crystal, 70, 80, 70);
    s.instrument(pad, sweepPad, 76, 64, 80);
    s.instrument(arp, koto, 86, 44, 50);
    s.instrument(bass, synthBass2, 96, 64, 20);
    s.instrument(stabs, polySynth, 66, 70, 50);
    s.drumKit(electronicKit, 94, 30);
    // These motifs are four bars long, twice the length used in the other tracks, so "@A @B" alone
    // fills eight bars. A stops on degree 1 over the chord on 1, leaving the phrase open, and B
    // closes on 0 over the tonic chord.
    s.motif('A', "0:4 1:4 3:6 4:2 | 5:8 4:4 3:4 | 4:4 3:2 1:2 0:8 | 1:16");
    s.motif('B', "7:4 8:4 7:2 5:2 4:4 | 5:12 3:4 | 4:4 5:4 4:2 3:2 1:4 | 0:16");
    const char *flight = "0 5 3 1 0 5 3 0";
    const char *shrine = "3:16 | 5:8 4:8 | 7:16 | 8:8 7:8 | 8:8 10:8 | 8:16 | 7:8 5:8 | 4:16";
    s.section({.chords = "0 1 0 1",
               .bass = Bass::pedal,
               .layers = {{pad, Comp::pad, 0, 70}, {arp, Comp::arp8, 0, 70}},
               .velocity = 82});
    s.section({.chords = flight,
               .melody = "@A @B",
               .melodyOctave = 1,
               .bass = Bass::whole,
               .layers = {{arp, Comp::arp8, 0, 76}, {pad, Comp::pad, 0, 64}},
               .velocity = 86});
    s.section({.chords = flight,
               .melody = "@A @B",
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::fourFloor,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 0, 72}, {pad, Comp::pad, 0, 64}}});
    s.section({.chords = "3 3 5 5 1 1 0 0",
               .melody = shrine,
               .melodyOctave = 1,
               .drums = Drums::half,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 0, 74}, {stabs, Comp::stabs, 0, 62}},
               .velocity = 92});
    // The slow shrine tune becomes the counter under the motifs, over the chords of flight. The
    // octave of 0 keeps it below the flute-like lead at 1.
    s.section({.chords = flight,
               .melody = "@A @B",
               .melodyOctave = 1,
               .counter = shrine,
               .counterChannel = second,
               .counterOctave = 0,
               .drums = Drums::fourFloor,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 0, 74}, {pad, Comp::pad, 0, 66}},
               .velocity = 94});
    s.section({.chords = "3 3 5 5 1 1 0 0",
               .melody = shrine,
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::breakbeat,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 0, 76}, {stabs, Comp::stabs, 0, 66}, {pad, Comp::pad, 0, 66}},
               .velocity = 96});
    return s.finish();
}

// Seven sections of eight bars: 56 bars, about 77 seconds at 174. The second lead and the arpeggio
// both use the square wave, on separate channels with different volume and pan.
Score track15() {
    Song s("PARALLEL CLOSS", 174, 4, aeolian, 66);
    s.instrument(lead, sawLead, 96, 52, 35);
    s.instrument(second, squareLead, 84, 76, 35);
    s.instrument(pad, synthStrings, 70, 64, 60);
    s.instrument(arp, squareLead, 56, 40, 40);
    s.instrument(bass, synthBass, 104, 64, 10);
    s.instrument(stabs, synthBrass, 76, 70, 35);
    s.drumKit(kit808, 104, 20);
    s.motif('A', "0:2 0:2 7:2 0:2 6:2 0:2 4:2 5:2 | 4:2 2:2 0:2 2:2 4:4 1:4");
    s.motif('B', "5:4 4:2 5:2 7:4 9:4 | 8:4 7:4 6:8");
    s.motif('C', "3:2 4:2 5:2 7:2 8:4 7:4 | 4:4 6:4 4:8");
    s.motif('D', "5:2 6:2 7:2 9:2 8:4 6:4 | 7:16");
    // The second voice a third below, turning onto the fifth for the final bar.
    const char *parallel = "@A-2 @B-2 @C-2 3:2 4:2 5:2 7:2 6:4 4:4 | 4:16";
    // Bar seven is split between the chords on 5 and 6 and bar eight is the tonic. There motif D
    // holds 7 while the second voice holds 4, both notes of the tonic chord; a strict third below
    // would have given 5, which is not.
    const char *cross = "0 0 5 6 3 4 5|6 0";
    const char *lines =
        "7:4 r:2 7:2 8:4 9:4 | 8:8 7:8 | 7:4 r:2 7:2 8:4 9:4 | 11:16 | 10:4 r:2 10:2 9:4 8:4 | "
        "8:8 6:8 | 7:4 5:4 4:4 5:4 | 4:16";
    s.section({.chords = "0 5 3 4 0 5 6 4",
               .drums = Drums::fourFloor,
               .bass = Bass::pulse,
               .layers = {{arp, Comp::arp16, 1, 66}, {pad, Comp::pad, 0, 56}},
               .velocity = 88});
    s.section({.chords = cross,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .drums = Drums::fourFloor,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 1, 62}, {pad, Comp::pad, 0, 60}}});
    s.section({.chords = cross,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .counter = parallel,
               .counterChannel = second,
               .counterOctave = 1,
               .drums = Drums::fourFloor,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 1, 62}, {stabs, Comp::stabs, 0, 70}, {pad, Comp::pad, 0, 60}}});
    // The same phrase goes in as melody and as counter, so the two leads play together with the
    // second an octave lower, through counterOctave -1.
    s.section({.chords = "3 4 5 6 3 4 5 4M",
               .melody = lines,
               .melodyOctave = 0,
               .counter = lines,
               .counterChannel = second,
               .counterOctave = -1,
               .drums = Drums::breakbeat,
               .bass = Bass::whole,
               .layers = {{pad, Comp::pad, 0, 66}, {arp, Comp::arp8, 1, 60}},
               .velocity = 92});
    s.section({.chords = cross,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .counter = parallel,
               .counterChannel = second,
               .counterOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 1, 64}, {pad, Comp::pad, 0, 62}}});
    s.section({.chords = "3 4 5 6 3 4 5 4M",
               .melody = lines,
               .melodyOctave = 0,
               .counter = lines,
               .counterChannel = second,
               .counterOctave = -1,
               .drums = Drums::fourFloor,
               .bass = Bass::pulse,
               .layers = {{arp, Comp::arp16, 1, 64}, {stabs, Comp::stabs, 0, 72}, {pad, Comp::pad, 0, 66}},
               .velocity = 96});
    s.section({.chords = cross,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .counter = parallel,
               .counterChannel = second,
               .counterOctave = 1,
               .drums = Drums::fourFloor,
               .bass = Bass::octaves,
               .layers = {{arp, Comp::arp16, 1, 66}, {stabs, Comp::stabs, 0, 74}, {pad, Comp::pad, 0, 66}},
               .velocity = 100});
    return s.finish();
}

// The fastest track, 56 bars at 188 in about 71 seconds. It opens with eight bars of rhythm alone,
// and distorted guitar pulses run through the sections except the half-time one.
Score track16() {
    Song s("OVER DRIVE", 188, 4, aeolian, 59);
    s.instrument(lead, overdrive, 92, 58, 30);
    s.instrument(second, shamisen, 92, 76, 35);
    s.instrument(pad, strings, 70, 64, 50);
    s.instrument(arp, koto, 72, 40, 40);
    s.instrument(bass, pickBass, 104, 64, 10);
    s.instrument(stabs, distortion, 70, 84, 20);
    s.drumKit(powerKit, 108, 20);
    s.motif('A', "0:2 1:2 2:2 4:2 3:4 1:4 | 2:2 4:2 7:2 6:2 4:8");
    s.motif('B', "5:2 4:2 5:2 7:2 8:4 7:4 | 6:2 4:2 2:2 4:2 6:8");
    s.motif('C', "7:2 9:2 10:2 9:2 7:4 4:4 | 6:2 7:2 6:2 4:2 3:8");
    // Written for "3|4M" followed by 0. Over 4M the 7 is a fourth above the chord's root and falls
    // to 6#, its major third, and then 7 returns as the tonic in bar eight. The plain 6 earlier in
    // the bar is still over the chord on 3.
    s.motif('D', "3:2 4:2 5:2 6:2 7:4 6#:4 | 7:16");
    const char *drive = "0 2 5 2 0 3 3|4M 0";
    const char *limit = "9:6 8:2 7:4 6:4 | 7:8 4:8 | 8:6 7:2 6:4 5:4 | 4:16 | 10:6 9:2 8:4 7:4 | 9:8 6:8 | "
                        "6#:4 8:4 6#:4 4:4 | 6#:16";
    s.section({.chords = "0 5 3 4M 0 5 3 4M",
               .drums = Drums::drive,
               .bass = Bass::gallop,
               .layers = {{stabs, Comp::pulse8, -1, 84}, {arp, Comp::arp16, 0, 66}},
               .velocity = 92});
    s.section({.chords = drive,
               .melody = "@A @B @C @D",
               .melodyChannel = second,
               .melodyOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::gallop,
               .layers = {{stabs, Comp::pulse8, -1, 84}, {pad, Comp::pad, 0, 58}}});
    s.section(
        {.chords = drive,
         .melody = "@A @B @C @D",
         .melodyOctave = 1,
         .doubleChannel = second,
         .doubleOctave = 1,
         .drums = Drums::drive,
         .bass = Bass::gallop,
         .layers = {{stabs, Comp::pulse8, -1, 86}, {arp, Comp::arp16, 0, 62}, {pad, Comp::pad, 0, 60}}});
    // The guitar pulse stops and the drums halve, which leaves room for the long dotted tune. Its
    // last two bars use 4, 6# and 8, the notes of the two 4M chords beneath.
    s.section({.chords = "5 6 2 4M 5 6 4M 4M",
               .melody = limit,
               .melodyOctave = 1,
               .drums = Drums::half,
               .bass = Bass::eighths,
               .layers = {{arp, Comp::arp16, 0, 70}, {pad, Comp::pad, 0, 68}},
               .velocity = 94});
    s.section({.chords = drive,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .counter = "@A-2 @B-2 @C-2 @D-2",
               .counterChannel = second,
               .counterOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::gallop,
               .layers = {{stabs, Comp::pulse8, -1, 86}, {pad, Comp::pad, 0, 62}}});
    s.section({.chords = "5 6 2 4M 5 6 4M 4M",
               .melody = limit,
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 0,
               .drums = Drums::drive,
               .bass = Bass::gallop,
               .layers = {{stabs, Comp::pulse8, -1, 86}, {arp, Comp::arp16, 0, 66}, {pad, Comp::pad, 0, 68}},
               .velocity = 98});
    s.section({.chords = drive,
               .melody = "@A @B @C @D",
               .melodyOctave = 1,
               .doubleChannel = second,
               .doubleOctave = 1,
               .drums = Drums::drive,
               .bass = Bass::gallop,
               .layers = {{stabs, Comp::pulse8, -1, 88}, {arp, Comp::arp16, 0, 66}, {pad, Comp::pad, 0, 68}},
               .velocity = 100});
    return s.finish();
}

} // namespace

// Takes a track number from 1 to 16 and subtracts one to index the table, so 0 or 17 would read
// outside it; callers must stay in range. The order of the table is the numbering of the tracks,
// and a new track needs an entry here.
Score composeTrack(int track) {
    static Score (*const tracks[])() = {track01, track02, track03, track04, track05, track06,
                                        track07, track08, track09, track10, track11, track12,
                                        track13, track14, track15, track16};
    return tracks[track - 1]();
}

// Position matters in the result: track t is stored at index t - 1, and the renderer adds the one
// back to name the file and number its stream. The loop bound has to match the table in
// composeTrack().
std::vector<Score> composeAllTracks() {
    std::vector<Score> all;
    for (int t = 1; t <= 16; ++t)
        all.push_back(composeTrack(t));
    return all;
}

} // namespace audiogen
