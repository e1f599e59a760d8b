// The carried-state list against the globals core's headers declare: a global that is in neither the
// carried list nor the not-carried one is a replay desync waiting for someone to notice.
#include "core/carried.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::set<std::string> listed(std::initializer_list<const char *> names) {
    return {names.begin(), names.end()};
}

#define NAME_OF(var, ...) #var,
const std::set<std::string> carried = listed({VESKARIA_CARRIED_STATE(NAME_OF, NAME_OF)});
// Each carried record type with the fields its range list names, in the list's order.
#define RECORD_FIELDS(Type, FIELDS) {#Type, {FIELDS(NAME_OF)}},
const std::map<std::string, std::vector<std::string>> rangedFields = {
    VESKARIA_CARRIED_RECORDS(RECORD_FIELDS)};
#undef RECORD_FIELDS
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

std::string coreHeaders() {
    std::string all;
    for (const auto &entry : std::filesystem::directory_iterator(VESKARIA_SOURCE_DIR "/core")) {
        if (entry.path().extension() != ".h")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        all += text.str() + "\n";
    }
    return all;
}

std::set<std::string> coreGlobals() { return externsOf(coreHeaders()); }

// The fields of `struct name { ... };` in declaration order (`double x, y;`, `int frames[4];`).
std::vector<std::string> fieldsOf(const std::string &headers, const std::string &name) {
    const std::regex definition("\\bstruct\\s+" + name + R"(\s*\{([^}]*)\};)");
    static const std::regex member(R"(([^;]+);)");
    static const std::regex bounds(R"(\[[^\]]*\])");
    static const std::regex lastWord(R"((\w+)\s*$)");
    std::smatch body;
    const std::string text = withoutComments(headers);
    if (!std::regex_search(text, body, definition))
        return {};
    std::vector<std::string> fields;
    const std::string members = body[1].str();
    for (std::sregex_iterator m(members.begin(), members.end(), member), end; m != end; ++m) {
        std::stringstream parts(std::regex_replace((*m)[1].str(), bounds, ""));
        for (std::string part; std::getline(parts, part, ',');) {
            std::smatch word;
            if (std::regex_search(part, word, lastWord))
                fields.push_back(word[1]);
        }
    }
    return fields;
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

TEST(CarriedState, RecordFieldsAreReadInOrder) {
    const std::vector<std::string> expected = {"x", "y", "frames", "kind", "state"};
    EXPECT_EQ(fieldsOf("struct Other { int a; };\n"
                       "struct Rec {\n    double x, y; // top-left\n    int frames[4];\n    uint8_t kind;\n"
                       "    EnemyBulletState state; /* a, b */\n};\n",
                       "Rec"),
              expected);
}

// A replay's start state is checked against these ranges before any of it is used: a field with no
// range would go in unchecked. (Each carried global's range is an argument the list cannot leave out.)
TEST(CarriedState, EveryFieldOfACarriedRecordHasItsRange) {
    const std::string headers = coreHeaders();
    ASSERT_FALSE(rangedFields.empty());
    for (const auto &[type, listed] : rangedFields) {
        const std::vector<std::string> declared = fieldsOf(headers, type);
        ASSERT_FALSE(declared.empty()) << "no struct " << type << " found under " VESKARIA_SOURCE_DIR "/core";
        EXPECT_EQ(listed, declared) << type << ": its range list in core/carried.h must name every field it "
                                    << "declares, in the same order";
    }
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
