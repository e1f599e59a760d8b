// The carried-state list against the globals core's headers declare: a global that is in neither the
// carried list nor the not-carried one is a replay desync waiting for someone to notice.
#include "core/carried.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::set<std::string> listed(std::initializer_list<const char *> names) {
    return {names.begin(), names.end()};
}

#define NAME_OF(var, ...) #var,
const std::set<std::string> carried = listed({VESKARIA_CARRIED_STATE(NAME_OF, NAME_OF)});
const std::set<std::string> notCarried = listed({VESKARIA_NOT_CARRIED(NAME_OF)});
#undef NAME_OF

std::string withoutComments(const std::string &text) {
    static const std::regex comment(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    return std::regex_replace(text, comment, " ");
}

// Every name in `extern T a, b[N];` of a header, leaving out constants (they carry nothing).
std::set<std::string> externsOf(const std::string &header) {
    static const std::regex declaration(R"(\bextern\s+([^;]*);)");
    static const std::regex bounds(R"(\[[^\]]*\])");
    static const std::regex lastWord(R"((\w+)\s*$)");
    std::set<std::string> names;
    const std::string text = withoutComments(header);
    for (std::sregex_iterator m(text.begin(), text.end(), declaration), end; m != end; ++m) {
        const std::string body = std::regex_replace((*m)[1].str(), bounds, "");
        if (std::regex_search(body, std::regex(R"(\bconst\b|\()")))
            continue; // a constant table or a function
        std::stringstream parts(body);
        for (std::string part; std::getline(parts, part, ',');) {
            std::smatch word;
            if (std::regex_search(part, word, lastWord))
                names.insert(word[1]);
        }
    }
    return names;
}

std::set<std::string> coreGlobals() {
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(VESKARIA_SOURCE_DIR "/core")) {
        if (entry.path().extension() != ".h")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        names.merge(externsOf(text.str()));
    }
    return names;
}

TEST(CarriedState, HeaderDeclarationsAreReadWhole) {
    const std::set<std::string> expected = {"a", "b", "c", "pool", "d"};
    EXPECT_EQ(externsOf("extern int a; // not extern int x;\n"
                        "extern uint8_t b, c;\n"
                        "extern Record pool[POOL_COUNT];\n"
                        "extern const Table table[4];\n"
                        "/* extern int y; */ extern float d;\n"
                        "extern void f(int);\n"),
              expected);
}

TEST(CarriedState, EveryCoreGlobalIsListedCarriedOrNot) {
    const std::set<std::string> globals = coreGlobals();
    ASSERT_FALSE(globals.empty()) << "no globals found under " VESKARIA_SOURCE_DIR "/core";
    for (const std::string &name : globals)
        EXPECT_TRUE(carried.count(name) || notCarried.count(name))
            << name << " is a global of core that neither list names: add it to the carried state "
            << "in core/carried.h, or to the not-carried list with the reason";
    for (const std::string &name : notCarried) {
        EXPECT_TRUE(globals.count(name))
            << name << " is listed as not carried but core declares no such global";
        EXPECT_FALSE(carried.count(name)) << name << " is in both lists";
    }
}

} // namespace
