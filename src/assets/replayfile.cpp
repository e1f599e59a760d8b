/*
 * Writes and reads replay files: a header, the deflated start state, a stream of input entries and
 * a closing CRC-32. While a game is recorded, ReplayEncoder turns input words into runs,
 * checkpoints and an end mark in a caller's buffer, and writeReplayFile wraps the result. Reading
 * goes the other way: readHeader makes the sizes agree with the file's length before the rest is
 * used, then parseReplay checks the whole file, while readReplaySummary takes just the header,
 * state and end mark. Refusals travel as message texts, which replayProblemOf sorts by how they
 * begin.
 */
#include "assets/replayfile.h"

#include "assets/savefile.h"
#include "core/little_endian.h"
#include "core/practice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
constexpr char MAGIC[8] = {'V', 'E', 'S', 'K', 'R', 'P', 'L', 'Y'};
// The input word is 19 key bits, 28 pad bits, 4 bits of pad count and 1 invulnerability bit, 52
// together. parseStream refuses a word with anything above that, so widening a field means
// changing its test too.
constexpr int KEY_BITS = 19;
constexpr int PAD_WORD_BITS = 28;

// A reader over the stream that never reads past its end.
struct Reader {
    const uint8_t *p;
    const uint8_t *end;
    // Once false it stays false, and failed reads give 0, so a caller can read several fields in a
    // row and test this once before using them.
    bool ok = true;

    uint8_t byte() {
        if (p >= end) {
            ok = false;
            return 0;
        }
        return *p++;
    }
    // Seven bits per byte, lowest first, with the high bit set on each byte but the last: 300 is
    // AC 02, read as 0x2C + (2 << 7).
    uint64_t varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = byte();
            if (!ok)
                return 0;
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                return v;
        }
        ok = false; // more than ten bytes: not a number we wrote
        return 0;
    }
    uint64_t fixed64() {
        if (end - p < 8) {
            ok = false;
            return 0;
        }
        // Unlike byte(), this getLE does not move the pointer, hence the step of 8 after it.
        const uint64_t v = getLE(p, 8);
        p += 8;
        return v;
    }
};

bool fail(std::string *error, const std::string &message) {
    if (error)
        *error = message;
    return false;
}

// The fixed header, the sizes of what follows, and whether the file's length agrees with them.
struct Sizes {
    // Where the start state begins. It is taken from the file and not from this game's own header
    // size, so a longer header is stepped over.
    uint32_t headerBytes;
    // The deflated size in the file; the inflated size is the header's stateBytes.
    uint32_t stateStored;
    uint32_t streamBytes;
};
// `h` must hold REPLAY_HEADER_BYTES bytes, while `fileSize` is the length of the whole file. A
// refusal after the magic test leaves just the version text in `out`; the other fields are
// collected in a local header and handed over at the end.
bool readHeader(const uint8_t *h, uint64_t fileSize, ReplayHeader *out, Sizes *sizes, std::string *error) {
    if (fileSize < REPLAY_HEADER_BYTES + 4 || std::memcmp(h, MAGIC, sizeof MAGIC) != 0)
        return fail(error, "not a Veskaria replay");
    // The version is where every format has had it, so even a refusal can name the game that made it.
    std::memcpy(out->version, h + 12, sizeof out->version);
    // The file's text may fill the field without a terminator.
    out->version[sizeof out->version - 1] = '\0';
    const uint16_t format = static_cast<uint16_t>(getLE(h + 8, 2));
    if (format > REPLAY_FORMAT)
        return fail(error, "made by a newer version of the game (replay format " + std::to_string(format) +
                               ", this game reads up to " + std::to_string(REPLAY_FORMAT) + ")");
    // Minor 0 wrote zero where the minor now is, and its header ended at REPLAY_HEADER_BYTES.
    const uint16_t minor = static_cast<uint16_t>(getLE(h + 76, 2));
    const uint32_t headerBytes = static_cast<uint32_t>(getLE(h + 10, 2));
    // The least header length for each minor version. A minor above 2 is accepted as long as it
    // still carries the fields of minor 2, so later minors may append to the header but not
    // rearrange it.
    const size_t known = minor == 0   ? REPLAY_HEADER_BYTES
                         : minor == 1 ? REPLAY_HEADER_BYTES + REPLAY_COMMIT_BYTES
                                      : REPLAY_HEADER_BYTES + REPLAY_COMMIT_BYTES + REPLAY_TAKE_OVER_BYTES;
    if (format != REPLAY_FORMAT || headerBytes < known || (minor == 0 && headerBytes != known))
        return fail(error, "replay format " + std::to_string(format) + "." + std::to_string(minor) +
                               " is not one this game reads");
    ReplayHeader r{};
    std::memcpy(r.version, out->version, sizeof r.version);
    r.minor = minor;
    sizes->headerBytes = headerBytes;
    r.stateBytes = static_cast<uint32_t>(getLE(h + 28, 4));
    sizes->stateStored = static_cast<uint32_t>(getLE(h + 32, 4));
    sizes->streamBytes = static_cast<uint32_t>(getLE(h + 36, 4));
    r.extra = h[40];
    r.stage = h[41];
    r.weapon = h[42];
    r.lives = h[43];
    std::memcpy(r.buttons, h + 44, 5);
    for (int i = 0; i < 4; ++i)
        r.random[i] = static_cast<uint32_t>(getLE(h + 52 + 4 * i, 4));
    r.startHash = getLE(h + 68, 8);
    // h + 76: the minor version; h + 78: what a practice practised (zero for a game: files from
    // before practices read as games); h + 80: reserved, zero
    r.practice = h[78];
    r.practiceWhat = h[79];
    if (r.practice > 2)
        return fail(error, "damaged: an unknown kind of game");
    // Bounds the sizes before a caller allocates memory from them.
    if (r.stateBytes > REPLAY_MAX_STATE || sizes->stateStored > REPLAY_MAX_STATE ||
        sizes->streamBytes > REPLAY_MAX_STREAM)
        return fail(error, "damaged: its sizes are out of range");
    // Summed in 64 bits, since 32-bit sizes taken from a file could wrap round to a matching
    // length.
    const uint64_t expected = uint64_t{headerBytes} + sizes->stateStored + sizes->streamBytes + 4;
    if (expected != fileSize)
        return fail(error, "damaged or cut short: " + std::to_string(fileSize) +
                               " bytes where its header says " + std::to_string(expected));
    *out = r;
    return true;
}

// The end mark's fields, after its tag.
bool readEnd(Reader &in, ReplayEnd *end) {
    const uint64_t total = in.varint();
    const uint64_t zigzag = in.varint();
    const uint64_t hash = in.fixed64();
    const uint8_t stage = in.byte();
    const uint8_t cleared = in.byte();
    // Stage and cleared are tested here as well as the numbers, so both the full parse and the
    // summary refuse the same end marks.
    if (!in.ok || total > REPLAY_MAX_PASSES || zigzag > 0xFFFFFFFFu || stage < 1 || stage > 6 || cleared > 1)
        return false;
    // Undoes the zigzag made in ReplayEncoder::end, which keeps small negative scores short: 0, 1,
    // 2, 3 stand for 0, -1, 1, -2. For 5, 5 >> 1 is 2, and 2 ^ -1 gives -3.
    const int64_t score = static_cast<int64_t>(zigzag >> 1) ^ -static_cast<int64_t>(zigzag & 1);
    *end = {static_cast<uint32_t>(total), static_cast<int32_t>(score), hash, stage, cleared};
    return true;
}

// The end mark is the stream's last entry, so it is found from the stream's end: before its hash and
// the two bytes after it are two varints, and a varint's bytes but its last have the high bit set.
bool readEndFromTail(const uint8_t *tail, size_t size, ReplayEnd *end) {
    // The shortest end mark: the tag, two varints of one byte each, then eight bytes of hash, the
    // stage and the cleared flag.
    if (size < 1 + 2 + 10)
        return false;
    size_t p = size - 10; // just past the second varint
    for (int number = 0; number < 2; ++number) {
        // The byte before p must be a varint's last one, so its high bit has to be clear.
        if (p == 0 || (tail[p - 1] & 0x80))
            return false;
        --p;
        while (p > 0 && (tail[p - 1] & 0x80))
            --p;
    }
    // The tag 'E' has its high bit clear, so the walk back through the first varint stops right
    // after it.
    if (p == 0 || tail[p - 1] != 'E')
        return false;
    Reader in{tail + p, tail + size};
    return readEnd(in, end) && in.p == in.end;
}

// Reads the entries in order: 'I' adds a run of equal input words, 'C' a checkpoint, 'E' the end
// mark. `passes` sums the run lengths so far, and the other two kinds are checked against it. Runs
// and checkpoints are appended to `out`, which therefore has to come in empty; parseReplay passes
// a fresh one.
bool parseStream(const uint8_t *p, size_t size, ReplayData *out, std::string *error) {
    Reader in{p, p + size};
    uint64_t passes = 0;
    bool ended = false;
    while (in.ok && in.p < in.end) {
        if (ended)
            return fail(error, "damaged: input after the end mark");
        const uint8_t tag = in.byte();
        if (tag == 'I') {
            const uint64_t count = in.varint();
            const uint64_t word = in.varint();
            if (!in.ok || count == 0 || word >> 52 != 0)
                return fail(error, "damaged input run");
            if (count > REPLAY_MAX_PASSES)
                passes = uint64_t{REPLAY_MAX_PASSES} + 1; // refused below, without adding up to a wrap
            else
                passes += count;
            out->runs.push_back({static_cast<uint32_t>(count), word});
        } else if (tag == 'C') {
            const uint64_t pass = in.varint();
            const uint64_t frame = in.varint();
            const uint64_t hash = in.fixed64();
            const uint32_t after = out->checks.empty() ? 0 : out->checks.back().pass;
            // A checkpoint names a pass whose input has already come, and the passes named rise
            // strictly. After runs of 400 and 200 passes the highest it may name is 599.
            if (!in.ok || pass >= passes || frame > 0xFFFFFFFFu || (!out->checks.empty() && pass <= after))
                return fail(error, "damaged checkpoint");
            out->checks.push_back({static_cast<uint32_t>(pass), static_cast<uint32_t>(frame), hash});
        } else if (tag == 'E') {
            // The recorder's own count must equal the sum of the runs, which catches a run lost or
            // repeated on the way.
            if (!readEnd(in, &out->end) || out->end.passes != passes)
                return fail(error, "damaged end mark");
            ended = true;
        } else {
            return fail(error, "damaged: unknown entry in its input stream");
        }
        if (passes > REPLAY_MAX_PASSES)
            return fail(error, "refused: longer than any game the recorder keeps (" +
                                   std::to_string(REPLAY_MAX_PASSES) + " passes)");
    }
    if (!in.ok)
        return fail(error, "damaged or cut short input stream");
    if (!ended)
        return fail(error, "damaged: no end mark");
    return true;
}
} // namespace

// Keys lie in bits 0..18, the pad in 19..46, the pad count in 47..50 and invulnerability in bit
// 51. The count is clamped to 0..15 so that it cannot spill into the bit above: 20 pads are
// recorded as 15.
uint64_t packInputWord(uint32_t keys, uint32_t pad, int pads, int invulnerable) {
    const uint64_t padCount = pads < 0 ? 0 : (pads > 15 ? 15 : pads);
    return (keys & ((1u << KEY_BITS) - 1)) | (uint64_t{pad & 0x0FFFFFFFu} << KEY_BITS) |
           (padCount << (KEY_BITS + PAD_WORD_BITS)) |
           (uint64_t{invulnerable ? 1u : 0u} << (KEY_BITS + PAD_WORD_BITS + 4));
}

// The inverse of packInputWord, apart from what that cut off: a clamped pad count comes back as 15
// and invulnerability as 0 or 1.
void unpackInputWord(uint64_t word, uint32_t *keys, uint32_t *pad, int *pads, int *invulnerable) {
    *keys = static_cast<uint32_t>(word & ((1u << KEY_BITS) - 1));
    *pad = static_cast<uint32_t>((word >> KEY_BITS) & 0x0FFFFFFFu);
    *pads = static_cast<int>((word >> (KEY_BITS + PAD_WORD_BITS)) & 15);
    *invulnerable = static_cast<int>((word >> (KEY_BITS + PAD_WORD_BITS + 4)) & 1);
}

// ---------------------------------------------------------------- the encoder

void ReplayEncoder::begin(uint8_t *buf, size_t cap) {
    // The buffer is borrowed, not copied: it must outlive the recording. Calling begin again
    // starts a new stream over the old one.
    buffer = buf;
    capacity = cap;
    used = 0;
    full = false;
    passes = 0;
    runCount = 0;
    runWord = 0;
}

// Bytes that do not fit are dropped and `full` stays set until the next begin. The methods above
// this one report nothing, so `full` has to be looked at before the stream is used: its last entry
// may be incomplete.
void ReplayEncoder::put(uint8_t byte) {
    if (used < capacity)
        buffer[used++] = byte;
    else
        full = true;
}

// Writes at least one byte, also for 0. The cast keeps the low seven bits and the continuation
// bit; the shift then brings up the next seven.
void ReplayEncoder::putVarint(uint64_t v) {
    while (v >= 0x80) {
        put(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    put(static_cast<uint8_t>(v));
}

void ReplayEncoder::putHash(uint64_t h) {
    for (int i = 0; i < 8; ++i)
        put(static_cast<uint8_t>(h >> (8 * i)));
}

// Writes the pending run, if there is one. The encoder holds the latest run back because it may
// still grow, so whatever has to follow those passes in the stream calls this first.
void ReplayEncoder::flushRun() {
    if (runCount == 0)
        return;
    put('I');
    putVarint(runCount);
    putVarint(runWord);
    runCount = 0;
}

// Called once per pass. Equal words in a row merely lengthen the run: words 5, 5, 5, 0 become a
// run of 3 with word 5, and a run of 1 with word 0 that waits for the next flush.
void ReplayEncoder::pass(uint64_t word) {
    if (passes >= REPLAY_MAX_PASSES) {
        full = true; // longer than a replay may be
        return;
    }
    if (runCount > 0 && word != runWord)
        flushRun();
    runWord = word;
    runCount += 1;
    passes += 1;
}

// Marks the state hash belonging to the latest pass. The run is flushed first, even if the same
// input goes on, because parseStream accepts a checkpoint only for passes it has already counted.
// Two checks need at least one pass between them, or both would name the same pass and the file
// would be refused.
void ReplayEncoder::check(uint32_t frame, uint64_t hash) {
    if (passes == 0)
        return;
    flushRun();
    put('C');
    putVarint(passes - 1);
    putVarint(frame);
    putHash(hash);
}

// Closes the stream: nothing may be added after it, as parseStream refuses entries behind the end
// mark. The last run is flushed first so that the runs add up to `passes`.
void ReplayEncoder::end(int32_t score, uint64_t hash, uint8_t stageReached, uint8_t cleared) {
    flushRun();
    put('E');
    putVarint(passes);
    // Zigzag: the sign moves to bit 0, so a score of 100 is written as 200 and -1 as 1, where a
    // plain cast of -1 would take five bytes.
    putVarint((static_cast<uint32_t>(score) << 1) ^ static_cast<uint32_t>(score >> 31));
    putHash(hash);
    put(stageReached);
    put(cleared);
}

// ---------------------------------------------------------------- whole files

int writeReplayFile(const char *path, const ReplayHeader &header, const uint8_t *state, size_t stateBytes,
                    const uint8_t *stream, size_t streamBytes) {
    // compress2 reads `stored` as the room available and replaces it with the bytes used, so the
    // value below is the real deflated size.
    uLongf stored = compressBound(static_cast<uLong>(stateBytes));
    std::vector<uint8_t> deflated(stored);
    if (stateBytes > REPLAY_MAX_STATE || streamBytes > REPLAY_MAX_STREAM ||
        compress2(deflated.data(), &stored, state, static_cast<uLong>(stateBytes), 6) != Z_OK) {
        std::fprintf(stderr, "veskaria: cannot write %s: the replay is too large\n", path);
        return -1;
    }
    // Starts zeroed, so the reserved bytes and the unused ends of the text fields are written as
    // zero and equal input gives an equal header.
    uint8_t h[REPLAY_HEADER_BYTES + REPLAY_COMMIT_BYTES + REPLAY_TAKE_OVER_BYTES] = {};
    std::memcpy(h, MAGIC, sizeof MAGIC);
    putLE(h + 8, REPLAY_FORMAT, 2);
    putLE(h + 10, sizeof h, 2);
    // Copies at most one byte less than the field, which leaves a terminator. The commit and
    // origin fields below may be filled completely; the readers add the terminator for those.
    std::memcpy(h + 12, header.version, strnlen(header.version, sizeof header.version - 1));
    putLE(h + 28, stateBytes, 4);
    putLE(h + 32, stored, 4);
    putLE(h + 36, streamBytes, 4);
    h[40] = header.extra;
    h[41] = header.stage;
    h[42] = header.weapon;
    h[43] = header.lives;
    std::memcpy(h + 44, header.buttons, 5);
    for (int i = 0; i < 4; ++i)
        putLE(h + 52 + 4 * i, header.random[i], 4);
    putLE(h + 68, header.startHash, 8);
    putLE(h + 76, REPLAY_MINOR, 2);
    h[78] = header.practice;
    h[79] = header.practiceWhat;
    std::memcpy(h + REPLAY_HEADER_BYTES, header.commit, strnlen(header.commit, REPLAY_COMMIT_BYTES));
    uint8_t *t = h + REPLAY_HEADER_BYTES + REPLAY_COMMIT_BYTES;
    t[0] = header.takenOver;
    putLE(t + 4, header.originPass, 4);
    std::memcpy(t + 8, header.origin, strnlen(header.origin, REPLAY_ORIGIN_BYTES));
    std::vector<uint8_t> out(sizeof h + stored + streamBytes + 4);
    std::memcpy(out.data(), h, sizeof h);
    std::memcpy(out.data() + sizeof h, deflated.data(), stored);
    // An empty stream may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (streamBytes > 0)
        std::memcpy(out.data() + sizeof h + stored, stream, streamBytes);
    const size_t body = out.size() - 4;
    // The checksum covers the header too, so it has to be computed after the header, state and
    // stream are in place.
    putLE(out.data() + body, static_cast<uint32_t>(crc32(0L, out.data(), static_cast<uInt>(body))), 4);
    return replaceFile(path, reinterpret_cast<const char *>(out.data()), out.size());
}

// Parses into a local ReplayData and moves it to `*out` at the end; on a refusal after the first
// size test `*out` gets the header alone, never a half-read stream.
bool parseReplay(const uint8_t *bytes, size_t size, ReplayData *out, std::string *error) {
    ReplayData data;
    Sizes sizes{};
    if (size < REPLAY_HEADER_BYTES)
        return fail(error, size >= sizeof MAGIC && std::memcmp(bytes, MAGIC, sizeof MAGIC) == 0
                               ? "cut short: no whole header"
                               : "not a Veskaria replay");
    // From here on a refusal keeps what the header said of the game that made the file.
    auto refuse = [&](const std::string &message) {
        out->header = data.header;
        if (!message.empty())
            fail(error, message);
        return false;
    };
    // The empty message keeps the reason readHeader has already put in `error`; the call to
    // parseStream below does the same.
    if (!readHeader(bytes, size, &data.header, &sizes, error))
        return refuse("");
    if (data.header.minor >= 1) {
        // In bounds without a test here: readHeader has accepted the header length for this minor
        // and matched it to the file's size.
        std::memcpy(data.header.commit, bytes + REPLAY_HEADER_BYTES, REPLAY_COMMIT_BYTES);
        data.header.commit[REPLAY_COMMIT_BYTES] = '\0';
    }
    if (data.header.minor >= 2) {
        const uint8_t *t = bytes + REPLAY_HEADER_BYTES + REPLAY_COMMIT_BYTES;
        data.header.takenOver = t[0];
        data.header.originPass = static_cast<uint32_t>(getLE(t + 4, 4));
        std::memcpy(data.header.origin, t + 8, REPLAY_ORIGIN_BYTES);
        data.header.origin[REPLAY_ORIGIN_BYTES] = '\0';
        if (data.header.takenOver > 1)
            return refuse("damaged: an unknown kind of start");
    }
    const uint32_t crc = static_cast<uint32_t>(getLE(bytes + size - 4, 4));
    if (crc != static_cast<uint32_t>(crc32(0L, bytes, static_cast<uInt>(size - 4))))
        return refuse("damaged: its checksum does not match");
    data.state.resize(data.header.stateBytes);
    uLongf inflated = data.header.stateBytes;
    const uint8_t *stored = bytes + sizes.headerBytes;
    // uncompress sets `inflated` to the bytes it produced, so a state that inflates to less than
    // the header promised is refused as well.
    if (uncompress(data.state.data(), &inflated, stored, sizes.stateStored) != Z_OK ||
        inflated != data.header.stateBytes)
        return refuse("damaged start state");
    if (!parseStream(stored + sizes.stateStored, sizes.streamBytes, &data, error))
        return refuse("");
    *out = std::move(data);
    return true;
}

namespace {

// An open replay file: only a regular file is read (a FIFO would wait for a writer for ever).
struct ReplayFile {
    // Owned by this object and closed with it. A copy would close the same descriptor twice, so
    // the object is handed on by pointer.
    int fd = -1;
    uint64_t size = 0;
    ~ReplayFile() {
        if (fd >= 0)
            close(fd);
    }
    bool open(const char *path, std::string *error) {
        // O_NONBLOCK lets the open of a FIFO return at once, so that the file type can be looked
        // at and refused below.
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0)
            return fail(error, std::string("cannot read ") + path + ": " + std::strerror(errno));
        if (!S_ISREG(st.st_mode))
            return fail(error, "not a Veskaria replay: not a regular file");
        size = static_cast<uint64_t>(st.st_size);
        return true;
    }
    // Fills the whole of `out` or fails. pread may return fewer bytes than asked, so it goes on
    // from where it stopped; 0 means the file ended early, for instance because it shrank after
    // its size was taken.
    bool readAt(uint64_t at, uint8_t *out, size_t bytes) const {
        while (bytes > 0) {
            const ssize_t n = pread(fd, out, bytes, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            out += n;
            at += static_cast<uint64_t>(n);
            bytes -= static_cast<size_t>(n);
        }
        return true;
    }
};

// The header, checked against the file's length; on a refusal `out->header` keeps what it said.
bool openReplay(const char *path, ReplayFile *file, ReplayData *out, Sizes *sizes, std::string *error) {
    if (!file->open(path, error))
        return false;
    uint8_t header[REPLAY_HEADER_BYTES];
    // A file shorter than the header is still read as far as it goes, to tell a cut replay from a
    // file of another kind.
    const size_t first = static_cast<size_t>(std::min<uint64_t>(file->size, sizeof header));
    if (!file->readAt(0, header, first))
        return fail(error, "cut short: no whole header");
    // parseReplay refuses anything this short and picks the message by the magic, so both ways in
    // give the same answer.
    if (first < REPLAY_HEADER_BYTES)
        return parseReplay(header, first, out, error);
    if (!readHeader(header, file->size, &out->header, sizes, error))
        return false;
    // No terminator is written here: readHeader has just assigned a zeroed header, so the byte
    // after the commit text is already zero.
    if (out->header.minor >= 1 &&
        !file->readAt(REPLAY_HEADER_BYTES, reinterpret_cast<uint8_t *>(out->header.commit),
                      REPLAY_COMMIT_BYTES))
        return fail(error, std::string("cannot read ") + path);
    // From minor 2 on: whether the start is a snapshot taken over from another replay, and whose.
    uint8_t t[REPLAY_TAKE_OVER_BYTES];
    if (out->header.minor >= 2) {
        if (!file->readAt(REPLAY_HEADER_BYTES + REPLAY_COMMIT_BYTES, t, sizeof t))
            return fail(error, std::string("cannot read ") + path);
        if (t[0] > 1)
            return fail(error, "damaged: an unknown kind of start");
        out->header.takenOver = t[0];
        out->header.originPass = static_cast<uint32_t>(getLE(t + 4, 4));
        std::memcpy(out->header.origin, t + 8, REPLAY_ORIGIN_BYTES);
        out->header.origin[REPLAY_ORIGIN_BYTES] = '\0';
    }
    return true;
}

} // namespace

bool readReplayFile(const char *path, ReplayData *out, std::string *error) {
    ReplayFile file;
    Sizes sizes{};
    if (!openReplay(path, &file, out, &sizes, error))
        return false;
    // Only now, with the length agreeing with the header's sizes, is the rest read.
    std::vector<uint8_t> bytes(static_cast<size_t>(file.size));
    if (!file.readAt(0, bytes.data(), bytes.size()))
        return fail(error, std::string("cannot read ") + path);
    // Checks the header a second time, now together with the checksum, the state and the stream,
    // on the bytes actually read.
    return parseReplay(bytes.data(), bytes.size(), out, error);
}

// For looking at a replay without decoding its input: it fills the header, the start state and the
// end mark, and leaves the runs and checkpoints alone. The stream is not read through, apart from
// its last bytes.
bool readReplaySummary(const char *path, uint32_t stateBytes, ReplayData *out, std::string *error) {
    ReplayFile file;
    Sizes sizes{};
    if (!openReplay(path, &file, out, &sizes, error))
        return false;
    // True here means that only the header is filled, so a caller has to compare stateBytes before
    // it uses the state or the end mark.
    if (out->header.stateBytes != stateBytes)
        return true; // the caller refuses a state that is not this game's size; nothing more to read
    // Deflating stateBytes bytes never needs more than this, so a larger claim is refused before
    // memory is set aside for it.
    if (sizes.stateStored > compressBound(stateBytes))
        return fail(error, "damaged start state");
    std::vector<uint8_t> stored(sizes.stateStored);
    out->state.resize(stateBytes);
    uLongf inflated = stateBytes;
    if (!file.readAt(sizes.headerBytes, stored.data(), stored.size()) ||
        uncompress(out->state.data(), &inflated, stored.data(), sizes.stateStored) != Z_OK ||
        inflated != stateBytes)
        return fail(error, "damaged start state");
    // Room for the longest end mark Reader could accept: a tag, two varints of ten bytes and ten
    // fixed bytes make 31.
    uint8_t tail[32];
    const size_t tailBytes = std::min<size_t>(sizes.streamBytes, sizeof tail);
    // The stream ends where the four checksum bytes begin.
    const uint64_t streamEnd = file.size - 4;
    if (!file.readAt(streamEnd - tailBytes, tail, tailBytes) || !readEndFromTail(tail, tailBytes, &out->end))
        return fail(error, "damaged end mark");
    return true;
}

// Gives the phase's place in today's list, or -1 when the replay is not a boss practice or its
// phase is unknown. From minor 2 on practiceWhat is the stable id; before that it was a place in
// the first list, which firstListPhaseIds turns into an id.
int replayPracticePhase(const ReplayHeader &header) {
    if (header.practice != PRACTICE_BOSS)
        return -1;
    if (header.minor >= 2)
        return practicePhaseIndexById(header.practiceWhat);
    const int place = header.practiceWhat;
    return place < FIRST_LIST_PHASES ? practicePhaseIndexById(firstListPhaseIds[place]) : -1;
}

// Sorts a refusal by the beginning of its text, so rewording a message in this file can change its
// kind: the table has to follow.
ReplayProblem replayProblemOf(const std::string &message) {
    // In the order the messages could be mistaken for one another: the longest beginnings first.
    static const struct {
        const char *start;
        ReplayProblem problem;
    } known[] = {
        {"", REPLAY_NO_PROBLEM},
        {"cannot read", REPLAY_UNREADABLE},
        {"not a Veskaria replay", REPLAY_NOT_A_REPLAY},
        {"made by a newer version", REPLAY_NEWER},
        {"replay format", REPLAY_UNKNOWN_FORMAT},
        {"damaged or cut short", REPLAY_CUT_SHORT},
        {"cut short", REPLAY_CUT_SHORT},
        {"damaged", REPLAY_DAMAGED},
        {"made by a different build", REPLAY_OTHER_BUILD},
        {"recorded by a different build", REPLAY_OTHER_BUILD},
        {"this build does not start", REPLAY_PLAYS_OTHERWISE},
        {"unplayable", REPLAY_UNPLAYABLE},
    };
    if (message.empty())
        return REPLAY_NO_PROBLEM;
    // The first match wins: "damaged or cut short: ..." must meet its own entry before the plain
    // "damaged". The empty entry is skipped, since an empty beginning would match every message.
    for (const auto &k : known)
        if (k.start[0] && message.rfind(k.start, 0) == 0)
            return k.problem;
    // Texts with no entry of their own end here, such as the "refused: longer than any game" of
    // parseStream.
    return REPLAY_DAMAGED;
}
