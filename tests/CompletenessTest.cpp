// Every implementation class the plug-in registers has its behaviour: read from the sources, each
// class (with the plug-in's own bases it builds on) overrides operations of its host base besides
// its destructor, and at least one of them does something (not an empty body, not a bare return of
// a default value). That no source carries a note of unfinished work is scripts/check-unfinished.sh's
// to check.
#include <gtest/gtest.h>

#include "tests/PlugInFolders.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <cctype>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = QV_SOURCE_DIR;


std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text with comments and string literals blanked, so that braces and names inside them do not
// count.
std::string CodeOnly(const std::string& text) {
  std::string code = text;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code.compare(i, 2, "//") == 0) {
      while (i < code.size() && code[i] != '\n') code[i++] = ' ';
    } else if (code.compare(i, 2, "/*") == 0) {
      const size_t end = code.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? code.size() : end + 2;
      for (; i < stop; ++i)
        if (code[i] != '\n') code[i] = ' ';
      --i;
    } else if (code[i] == '"' || code[i] == '\'') {
      const char quote = code[i];
      // A raw string literal: R"delimiter( ... )delimiter".
      if (quote == '"' && i > 0 && code[i - 1] == 'R') {
        const size_t open = code.find('(', i);
        const std::string close = ")" + code.substr(i + 1, open - i - 1) + "\"";
        const size_t end = code.find(close, open);
        const size_t stop = end == std::string::npos ? code.size() : end + close.size();
        for (++i; i < stop - 1; ++i)
          if (code[i] != '\n') code[i] = ' ';
        continue;
      }
      for (++i; i < code.size() && code[i] != quote; ++i) {
        if (code[i] == '\\') code[i++] = ' ';
        if (i < code.size() && code[i] != '\n') code[i] = ' ';
      }
    }
  }
  return code;
}

// The plug-in's sources (tests left out), by path relative to the source folder.
std::map<std::string, std::string> PlugInSources() {
  std::map<std::string, std::string> sources;
  for (const std::string& folder : PlugInFolders())
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSource / folder)) {
      const fs::path path = entry.path();
      const std::string relative = fs::relative(path, kSource).generic_string();
      if (!entry.is_regular_file() || relative.find("/tests/") != std::string::npos) continue;
      if (path.extension() == ".cpp" || path.extension() == ".h") sources[relative] = ReadFile(path);
    }
  return sources;
}

// The text from the brace at open to its matching brace, both included; "" when unbalanced.
std::string Block(const std::string& code, size_t open) {
  int depth = 0;
  for (size_t i = open; i < code.size(); ++i) {
    if (code[i] == '{') ++depth;
    if (code[i] == '}' && --depth == 0) return code.substr(open, i - open + 1);
  }
  return "";
}

// The body of the function whose parameter list opens at paren: the block after the closing
// parenthesis and its qualifiers; "" for a declaration (";" or "= default" first).
std::string BodyAfterParameters(const std::string& code, size_t paren) {
  int depth = 0;
  size_t i = paren;
  for (; i < code.size(); ++i) {
    if (code[i] == '(') ++depth;
    if (code[i] == ')' && --depth == 0) break;
  }
  for (++i; i < code.size(); ++i) {
    if (code[i] == '{') return Block(code, i);
    if (code[i] == ';' || code[i] == '=') return "";
    if (code[i] == ':' && code.compare(i, 2, "::") != 0) return "";  // a constructor's initialisers
  }
  return "";
}

std::string Squeezed(const std::string& text) {
  std::string out;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

// A body that answers only with defaults: empty, or a lone return of an empty or fixed value.
bool AnswersOnlyWithDefaults(const std::string& body) {
  static const std::set<std::string> kDefaults = {
      "{}",
      "{return;}",
      "{returnkFalse;}",
      "{returnkTrue;}",
      "{returnfalse;}",
      "{returntrue;}",
      "{returnnullptr;}",
      "{return0;}",
      "{return{};}",
      "{returnkSuccess;}",
      "{returnkFailure;}",
      "{returnkInvalidUID;}",
      "{returnPMString();}",
      "{returnWideString();}",
      "{returnUIDRef();}",
      "{returnkInvalidClass;}",
  };
  return kDefaults.count(Squeezed(body)) > 0;
}

struct RegisteredClass {
  std::string name;
  std::string implementation;
};

// The rows of the implementation table: each class with its implementation id.
std::vector<RegisteredClass> RegisteredClasses() {
  const std::string table = CodeOnly(ReadFile(kSource / "plugin_frame/Implementations.def"));
  static const std::regex row(R"(QV_IMPLEMENTATION\((\w+),\s*(0x[0-9A-Fa-f]+),)");
  std::vector<RegisteredClass> classes;
  for (auto it = std::sregex_iterator(table.begin(), table.end(), row); it != std::sregex_iterator(); ++it)
    classes.push_back({(*it)[1], (*it)[2]});
  return classes;
}

// The class's definition: the file that holds it and its block.
struct ClassDefinition {
  std::string file;
  std::string block;
  std::string base;  // the first base class, without template arguments
};

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

ClassDefinition FindDefinition(const std::map<std::string, std::string>& code, const std::string& name) {
  const std::string head = "class " + name;
  for (const auto& [file, text] : code)
    for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
      if ((at > 0 && IsNameChar(text[at - 1])) || (at + head.size() < text.size() && IsNameChar(text[at + head.size()])))
        continue;
      const size_t stop = text.find_first_of(";{", at);
      if (stop == std::string::npos || text[stop] != '{') continue;
      // The first base: the first name after the colon that is no access or virtual keyword.
      std::string base;
      size_t colon = text.find(':', at + head.size());
      if (colon < stop) {
        std::istringstream words(text.substr(colon + 1, stop - colon - 1));
        for (std::string word; words >> word;)
          if (word != "public" && word != "protected" && word != "private" && word != "virtual") {
            base = word.substr(0, word.find_first_of("<,"));
            break;
          }
      }
      return {file, Block(text, stop), base};
    }
  return {};
}

// The class and the bases the plug-in defines itself, most derived first; empty when the class
// has no definition.
std::vector<std::pair<std::string, ClassDefinition>> ClassChain(const std::map<std::string, std::string>& code,
                                                                const std::string& name) {
  std::vector<std::pair<std::string, ClassDefinition>> chain;
  for (std::string current = name; !current.empty() && chain.size() < 8;) {
    const ClassDefinition definition = FindDefinition(code, current);
    if (definition.block.empty()) break;
    chain.emplace_back(current, definition);
    current = definition.base;
  }
  return chain;
}

// Where each Class::operation( is written in the sources, by "Class::operation": the text and
// the position of its parenthesis.
using OutOfClass = std::multimap<std::string, std::pair<const std::string*, size_t>>;
OutOfClass IndexOutOfClass(const std::map<std::string, std::string>& code) {
  OutOfClass index;
  for (const auto& [file, text] : code)
    for (size_t at = text.find("::"); at != std::string::npos; at = text.find("::", at + 2)) {
      size_t from = at;
      while (from > 0 && IsNameChar(text[from - 1])) --from;
      size_t to = at + 2;
      if (to < text.size() && text[to] == '~') ++to;
      while (to < text.size() && IsNameChar(text[to])) ++to;
      size_t paren = to;
      while (paren < text.size() && std::isspace(static_cast<unsigned char>(text[paren]))) ++paren;
      if (from == at || to == at + 2 || paren >= text.size() || text[paren] != '(') continue;
      index.emplace(text.substr(from, to - from), std::make_pair(&text, paren));
    }
  return index;
}

// The operations the class block declares with override, destructors left out.
std::vector<std::string> Overrides(const std::string& block) {
  std::vector<std::string> names;
  static const std::regex declaration(R"((~?\w+)\s*\([^;{]*?\)[^;{(]*\boverride\b)");
  for (auto it = std::sregex_iterator(block.begin(), block.end(), declaration); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    if (name[0] != '~') names.push_back(name);
  }
  return names;
}

// The bodies of the class's operation: written in its block, or out of it as Class::operation.
std::vector<std::string> Bodies(const OutOfClass& outside, const std::string& className, const std::string& block,
                                const std::string& operation) {
  std::vector<std::string> bodies;
  const std::regex inBlock("\\b" + operation + "\\s*\\(");
  for (auto it = std::sregex_iterator(block.begin(), block.end(), inBlock); it != std::sregex_iterator(); ++it) {
    const std::string body = BodyAfterParameters(block, size_t(it->position(0) + it->length(0) - 1));
    if (!body.empty()) bodies.push_back(body);
  }
  const auto [first, last] = outside.equal_range(className + "::" + operation);
  for (auto it = first; it != last; ++it) {
    const std::string body = BodyAfterParameters(*it->second.first, it->second.second);
    if (!body.empty()) bodies.push_back(body);
  }
  return bodies;
}

class CompletenessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [file, text] : PlugInSources()) code[file] = CodeOnly(text);
  }
  std::map<std::string, std::string> code;
};

// A class whose every operation answers with a fixed value or does nothing answers only with
// defaults; single fixed answers (a policy, a refused event) are part of many classes.
TEST_F(CompletenessTest, EveryRegisteredClassOverridesItsBaseWithOperationsThatDoSomething) {
  const std::vector<RegisteredClass> classes = RegisteredClasses();
  ASSERT_FALSE(classes.empty());
  const OutOfClass outside = IndexOutOfClass(code);
  std::set<std::string> names, ids;
  for (const RegisteredClass& c : classes) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(names.insert(c.name).second) << "registered twice";
    EXPECT_TRUE(ids.insert(c.implementation).second) << c.implementation << " names two classes";
    // The operations of the class and of the plug-in's own bases it builds on, up to the host's.
    const std::vector<std::pair<std::string, ClassDefinition>> chain = ClassChain(code, c.name);
    ASSERT_FALSE(chain.empty()) << "no definition of the class";
    const std::string& file = chain.front().second.file;
    size_t operations = 0, working = 0;
    for (const auto& [name, definition] : chain)
      for (const std::string& operation : Overrides(definition.block)) {
        ++operations;
        const std::vector<std::string> bodies = Bodies(outside, name, definition.block, operation);
        EXPECT_FALSE(bodies.empty()) << name << "::" << operation << " has no body";
        for (const std::string& body : bodies) working += AnswersOnlyWithDefaults(body) ? 0 : 1;
      }
    EXPECT_GT(operations, 0u) << file << " overrides nothing of its base but its destructor";
    EXPECT_GT(working, 0u) << file << ": every operation answers only with a default";
  }
}

// The check itself tells a class that answers only with defaults from one that works.
TEST(CompletenessScan, TellsDefaultAnswersFromWork) {
  const std::map<std::string, std::string> code = {
      {"a.h", CodeOnly("class Idle : public CBase {\n public:\n  ~Idle() override = default;\n"
                       "  bool16 CanDo() const override { return kFalse; }\n  PMString Name() override;\n};\n")},
      {"a.cpp", CodeOnly("PMString Idle::Name() {\n  // \"}\" in a comment\n  return PMString();\n}\n")},
      {"b.h", CodeOnly("class Busy : public CBase {\n  ~Busy() override;\n  void Run(int32 n) override;\n};\n")},
      {"b.cpp", CodeOnly("void Busy::Run(int32 n) { Journal(\"{\", n); }\nBusy::~Busy() {}\n")},
      {"c.h", CodeOnly("class Bare : public CBase {\n public:\n  explicit Bare(IPMUnknown* boss) : CBase(boss) {}\n"
                       "  ~Bare() override = default;\n};\n")},
  };
  const OutOfClass outside = IndexOutOfClass(code);
  const ClassDefinition idle = FindDefinition(code, "Idle");
  EXPECT_EQ(idle.file, "a.h");
  EXPECT_EQ(Overrides(idle.block), (std::vector<std::string>{"CanDo", "Name"}));
  for (const std::string& operation : Overrides(idle.block)) {
    const std::vector<std::string> bodies = Bodies(outside, "Idle", idle.block, operation);
    ASSERT_EQ(bodies.size(), 1u) << operation;
    EXPECT_TRUE(AnswersOnlyWithDefaults(bodies[0])) << bodies[0];
  }
  const ClassDefinition busy = FindDefinition(code, "Busy");
  ASSERT_EQ(Overrides(busy.block), std::vector<std::string>{"Run"});
  const std::vector<std::string> run = Bodies(outside, "Busy", busy.block, "Run");
  ASSERT_EQ(run.size(), 1u);
  EXPECT_FALSE(AnswersOnlyWithDefaults(run[0]));
  EXPECT_TRUE(Overrides(FindDefinition(code, "Bare").block).empty());
  // A class that builds on a base of its own reaches the base's operations through the chain.
  const std::map<std::string, std::string> derived = {
      {"d.h", CodeOnly("template <int K>\nclass Base : public CHost {\n  void Run() override { Work(K); }\n};\n"
                       "class Leaf : public Base<3> {\n public:\n  ~Leaf() override = default;\n};\n")}};
  const auto chain = ClassChain(derived, "Leaf");
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0].second.base, "Base");
  EXPECT_EQ(chain[1].first, "Base");
  EXPECT_EQ(Overrides(chain[1].second.block), std::vector<std::string>{"Run"});
  EXPECT_TRUE(FindDefinition(code, "Bar").block.empty());
}

}  // namespace
