// The music room's notes on each track, written by the composer. The game reads them as Shift-JIS
// text with CR LF line ends, so they are converted from the UTF-8 below with iconv (code page 932).
#include "audio.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// Counted in converted bytes, not characters: in code page 932 an ASCII letter takes one byte and
// a kana or kanji two, so 60 bytes hold 30 full-width characters. A line of exactly 60 bytes
// passes and one of 61 stops the generator.
constexpr size_t maxLineBytes = 60;

// One entry per track, in track order: file N.txt describes track N.
const std::vector<std::vector<const char *>> notes = {
    {
        "No.1 紅色リボンの小さな魔女",
        "タイトル画面の曲です。夜空へ飛び立つ前の、",
        "胸の高鳴りをそのまま音にしました。",
        "フルートとピアノが追いかけっこをする、軽やかな長調の曲です。",
        "赤いリボンが揺れる様子を思い浮かべてください。",
    },
    {
        "No.2 フェアリーナイトマーチ",
        "一面、夜の森の道中曲です。",
        "小太鼓とピッコロで、妖精たちが列をなして",
        "行進する様子を描きました。ドリア旋法の少しとぼけた",
        "響きが、真夜中のいたずらっぽさを出してくれました。",
    },
    {
        "No.3 誰も知らない真夜中戦争",
        "一面ボスの曲です。誰も気付かない森の奥で、",
        "小さな、でも本気の戦いが始まります。",
        "速いロック調で、ギターと弦を正面からぶつけました。",
        "最初のボス曲なので、分かりやすい熱さを大事にしています。",
    },
    {
        "No.4 ロマンチックロード",
        "二面、暗い広間の道中曲です。",
        "チェンバロと弦楽の三拍子で、舞踏会の残り香が",
        "漂う広間をイメージしました。甘い旋律の下で、",
        "低音がじわじわと不安をかき立てます。",
    },
    {
        "No.5 機械人形は人の夢を見るのか？",
        "二面ボスの曲です。オルゴールの歯車のような",
        "分散和音に、電子音のベースを重ねました。",
        "正確に刻まれるリズムの中で、旋律だけが少しずつ",
        "人間らしく揺れていきます。",
        "機械の心が夢を見るなら、こんな音がするのかもしれません。",
    },
    {
        "No.6 道なき未知の森",
        "三面、霧の谷の道中曲です。",
        "パンフルートとマリンバで、霧に包まれた森を",
        "歩く心細さを描きました。遠くで鳴るタムの音は、",
        "見えない何かの気配です。",
    },
    {
        "No.7 -Nature Magi-天然少女",
        "三面ボスの曲です。のんびり屋で、でも魔法は本物。",
        "そんな天然な女の子のテーマです。",
        "跳ねるベースとブラスの合いの手で、",
        "明るく、ちょっととぼけた戦いにしました。",
    },
    {
        "No.8 Persistent Mind-天使廻廊",
        "四面、鉄の要塞の道中曲です。聖歌隊とオルガンの",
        "静かな前奏から、二十七秒で一気に走り出します。",
        "何度折れても立ち上がる心を、",
        "金管と重い太鼓に託しました。",
    },
    {
        "No.9 可愛いメイドは好きですか？",
        "四面ボスの曲です。前奏はチェンバロとフルートの",
        "優雅な調べ。お茶会のような顔をして……",
        "三十七秒を過ぎると倍のテンポで襲いかかってきます。",
        "可愛さと容赦のなさ、両方を楽しんでもらえたら本望です。",
    },
    {
        "No.10 -Law or Chaos-堕天再臨",
        "五面、夜明けの空の道中曲です。和声的短音階の",
        "旋律を、合唱と弦楽、和太鼓で大きく鳴らしました。",
        "秩序か混沌か。天から堕ちたものが再び舞い降りる、",
        "最後の空の音楽です。",
    },
    {
        "No.11 -PURGATORIUM-",
        "五面ボス、最後の戦いの曲です。",
        "オルガンとティンパニの前奏で煉獄の門が開き、",
        "十七秒八から本編に入ります。細かく刻む弦と",
        "金管の叫びで、これまでの全部をぶつけました。",
    },
    {
        "No.12 Veskariaの夜が更ける",
        "エンディングの曲です。ピアノ独奏の前奏のあと、",
        "十九秒から弦楽とフルートが静かに加わります。",
        "長い夜が終わりに近づき、静かに更けていく空を",
        "眺めながら聴いてください。",
    },
    {
        "No.13 そして人は紅い夢を見る",
        "エンディングの最後、スタッフロールの曲です。",
        "ここまで一緒に飛んでくれて、ありがとうございました。",
        "明るい旋律が、少しずつ大きく広がっていきます。",
        "目が覚めても、紅い夢の続きが胸に残っていますように。",
    },
    {
        "No.14 CIVIZATION NIGHTBIRD",
        "エクストラステージの始まりの曲です。",
        "天空の社へ向かう夜の鳥をイメージして、",
        "琴と尺八に電子音を混ぜました。都節音階の妖しさで、",
        "ここからは別世界だと感じてもらえたら成功です。",
    },
    {
        "No.15 PARALLEL CLOSS",
        "エクストラステージ、一人目のボスの曲です。",
        "二つの世界が交差する瞬間を、速い電子音と",
        "四つ打ちで描きました。ノコギリ波のリードが、",
        "平行に並んだ二本の線のように絡み合います。",
    },
    {
        "No.16 OVER DRIVE",
        "エクストラステージ、二人目のボスの曲です。",
        "歪んだギターと三味線の音色で、社の巫女と真っ向勝負。",
        "このゲームで一番速い曲になりました。",
        "限界を超えて、振り切ってください。",
    },
};

// Converts a whole string in one iconv call and assigns out on success alone, so after a false
// return out keeps what it held. The caller gets the same false for a converter that cannot be
// opened and for text that will not convert.
bool toCp932(const std::string &utf8, std::string &out) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    // iconv_open reports failure as -1 cast to its handle type, so a test for null would miss it.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // A character takes at least one byte in UTF-8 and at most two in CP932, so twice the input
    // size is enough; a three-byte kana shrinks to two. The extra 16 keep the buffer from being
    // empty for an empty string.
    std::vector<char> buf(utf8.size() * 2 + 16);
    char *in = const_cast<char *>(utf8.data());
    size_t inLeft = utf8.size();
    char *o = buf.data();
    size_t outLeft = buf.size();
    // iconv moves in and o forward as it works, so afterwards o points just past the last
    // converted byte.
    size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1))
        return false;
    // The buffer has no terminating zero; the length comes from the distance between its start and
    // o.
    out.assign(buf.data(), o);
    return true;
}

} // namespace

// Writes 1.txt to 16.txt and stops at the first failure, leaving the files already written in
// place. A track's text is built completely before its file is opened, so a line that is refused
// does not leave that track's file cut short.
bool generateMusicRoomTexts(const std::string &outDir) {
    std::filesystem::path dir = std::filesystem::path(outDir) / "txt" / "musicroom";
    std::error_code ec;
    // A folder that already exists is no error here, so the generator can be run again over its
    // earlier output.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "veskaria-assetgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    for (size_t track = 0; track < notes.size(); ++track) {
        std::string text;
        for (const char *line : notes[track]) {
            std::string sjis;
            if (!toCp932(line, sjis)) {
                std::fprintf(stderr, "veskaria-assetgen: note of track %zu has text outside CP932: %s\n",
                             track + 1, line);
                return false;
            }
            // The room draws from x = 30 at 20 pixels a character: longer lines run off the screen.
            if (sjis.size() > maxLineBytes) {
                std::fprintf(stderr,
                             "veskaria-assetgen: note of track %zu has a line too wide (%zu bytes): %s\n",
                             track + 1, sjis.size(), line);
                return false;
            }
            text += sjis + "\r\n";
        }
        std::string path = (dir / (std::to_string(track + 1) + ".txt")).string();
        // Binary mode keeps the CR LF pairs as built; text mode on Windows would turn each into CR
        // CR LF.
        FILE *f = std::fopen(path.c_str(), "wb");
        if (!f) {
            std::fprintf(stderr, "veskaria-assetgen: cannot write %s: %s\n", path.c_str(),
                         std::strerror(errno));
            return false;
        }
        bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // fclose stands first so that the file is closed even after a short write. Its result
        // matters too, since buffered bytes may reach the disk, and fail, only at this point.
        if ((std::fclose(f) != 0) || !ok) {
            std::fprintf(stderr, "veskaria-assetgen: failed writing %s\n", path.c_str());
            return false;
        }
    }
    return true;
}
