// The storage of an element's attributes and own-text lengths: growing, changing, copies and
// moves, and the marks that rule names out.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../../src/document/DocModel.h"

namespace {

using host::doc::XMLAttributes;
using host::doc::XMLNames;
using host::doc::XMLSegments;

// The attributes as name=value; pairs, read through the names.
std::string Listed(const XMLAttributes& attrs, const XMLNames& names) {
  std::string text;
  for (size_t i = 0; i < attrs.size(); ++i) {
    for (char16_t unit : names[attrs.NameAt(i)]) text += static_cast<char>(unit);
    text += "=";
    for (char16_t unit : attrs.ValueAt(i)) text += static_cast<char>(unit);
    text += ";";
  }
  return text;
}

TEST(XMLStorageTest, AttributesGrowChangeCopyAndMove) {
  XMLNames names;
  const uint32 n1 = names.Intern(u"first"), n2 = names.Intern(u"second"), n3 = names.Intern(u"third");
  std::string expected;
  {
    XMLAttributes attrs;
    const uint32 list[] = {n1, n2};
    const uint32 ends[] = {1, 4};
    attrs.Assign(list, ends, 2, u"1abc", names);
    EXPECT_EQ(Listed(attrs, names), "first=1;second=abc;");
    attrs.Append(n3, u"a value long enough to need a larger block than the one it had", names);
    attrs.SetValue(0, u"a first value that is longer");
    attrs.SetValue(1, u"");
    expected = "first=a first value that is longer;second=;third=a value long enough to need a larger block than the one it had;";
    EXPECT_EQ(Listed(attrs, names), expected);
    EXPECT_EQ(attrs.IndexOf(n2), 1u);
    EXPECT_EQ(attrs.IndexOf(names.Intern(u"none")), 3u);

    XMLAttributes copy(attrs);
    EXPECT_EQ(Listed(copy, names), expected);
    copy.SetValue(2, u"short");
    EXPECT_EQ(Listed(copy, names), "first=a first value that is longer;second=;third=short;");
    EXPECT_EQ(Listed(attrs, names), expected);  // the original keeps its own
    // Assigned over, moved out and moved back, each keeps the others' values apart.
    XMLAttributes moved(std::move(copy));
    EXPECT_EQ(Listed(moved, names), "first=a first value that is longer;second=;third=short;");
    copy = attrs;
    EXPECT_EQ(Listed(copy, names), expected);
    copy = std::move(moved);
    EXPECT_EQ(Listed(copy, names), "first=a first value that is longer;second=;third=short;");
    EXPECT_EQ(Listed(attrs, names), expected);
  }
}

// Attributes appended to none, and to a list moved from (which is then empty), read as set; a copy
// keeps the marks of its names; assigned nothing, a list is empty again.
TEST(XMLStorageTest, AttributesFromNoneAndAfterAMove) {
  XMLNames names;
  const uint32 n1 = names.Intern(u"a"), n2 = names.Intern(u"bee");
  XMLAttributes attrs;
  EXPECT_TRUE(attrs.empty());
  attrs.Append(n1, u"", names);
  attrs.Append(n2, u"value", names);
  EXPECT_EQ(Listed(attrs, names), "a=;bee=value;");
  XMLAttributes moved(std::move(attrs));
  EXPECT_TRUE(attrs.empty());
  EXPECT_FALSE(attrs.MayHave(names.Mark(n2)));
  attrs.Append(n2, u"again", names);
  EXPECT_EQ(Listed(attrs, names), "bee=again;");
  const XMLAttributes copy(moved);
  EXPECT_EQ(Listed(copy, names), "a=;bee=value;");
  EXPECT_EQ(copy.Marks(), moved.Marks());
  EXPECT_TRUE(copy.MayHave(names.Mark(n1)) && copy.MayHave(names.Mark(n2)));
  moved.Assign(nullptr, nullptr, 0, u"", names);
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(Listed(moved, names), "");
  EXPECT_EQ(moved.IndexOf(n1), 0u);
}

TEST(XMLStorageTest, MarksRuleOutOnlyNamesTheAttributesLack) {
  XMLNames names;
  XMLAttributes attrs;
  const std::u16string held[] = {u"Col", u"ColWidth", u"", u"X", u"H\u00F6he", u"\u00E9t\u00E9"};
  for (const std::u16string& name : held) attrs.Append(names.Intern(name), u"v", names);
  for (const std::u16string& name : held) {
    EXPECT_TRUE(attrs.MayHave(XMLNames::MarkOf(name)));
    EXPECT_EQ(names.Mark(names.Find(name)), XMLNames::MarkOf(name));
  }
  // A name given as ASCII bytes has the mark of its units; one whose first bytes are not ASCII
  // has none (0: not ruled out by marks).
  for (const char* ascii : {"", "C", "Co", "Col", "ColWidth", "ColCount", "X", "Xs", "Hohe", "abc"}) {
    std::u16string units;
    for (const char* c = ascii; *c; ++c) units += static_cast<char16_t>(*c);
    EXPECT_EQ(XMLNames::MarkOfUtf8(ascii), XMLNames::MarkOf(units)) << ascii;
  }
  EXPECT_EQ(XMLNames::MarkOfUtf8("H\xC3\xB6he"), 0u);
  EXPECT_EQ(XMLNames::MarkOfUtf8("\xC3\xA9t\xC3\xA9"), 0u);
  EXPECT_EQ(XMLNames::MarkOfUtf8("ab\xC3\xA9"), 0u);
  EXPECT_NE(XMLNames::MarkOfUtf8("abc\xC3\xA9"), 0u);  // only the first three bytes are read
  // Names that agree in their first three units share a mark.
  EXPECT_EQ(XMLNames::MarkOf(u"ColWidth"), XMLNames::MarkOf(u"ColCount"));
  // Made anew, the attributes keep only the marks of their names now.
  const uint32 only[] = {names.Intern(u"Y")};
  const uint32 ends[] = {0};
  attrs.Assign(only, ends, 1, u"", names);
  EXPECT_EQ(attrs.Marks(), XMLNames::MarkOf(u"Y"));
}

TEST(XMLStorageTest, SegmentsGrowAndAreInsertedErasedAndCopied) {
  {
    XMLSegments segments;
    for (int32 i = 0; i < 40; ++i) segments.push_back(i);
    segments.insert(0, -1);
    segments.erase(40);
    ASSERT_EQ(segments.size(), 40u);
    for (size_t i = 0; i < segments.size(); ++i) EXPECT_EQ(segments[i], static_cast<int32>(i) - 1);
    XMLSegments copy(segments);
    copy.resize(2);
    EXPECT_EQ(copy[1], 0);
    EXPECT_EQ(segments.size(), 40u);
    segments = copy;
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0], -1);
  }
}

// Values held in place (up to two) and in a block of their own read alike: every operation at
// every size around that edge gives what a plain list gives, and copies and moves each way keep
// them, leaving a moved-from list empty and usable. For the own-text lengths and for the children.
template <class T>
void InPlaceAndHeldReadAlike(T (*value)(int32)) {
  using List = host::doc::InPlaceList<T>;
  const auto same = [](const List& list, const std::vector<T>& expected) {
    std::vector<T> read, walked(list.begin(), list.end());
    for (size_t i = 0; i < list.size(); ++i) read.push_back(list[i]);
    return read == expected && walked == expected && list.empty() == expected.empty();
  };
  for (size_t size = 0; size <= 5; ++size) {
    SCOPED_TRACE(size);
    List list;
    std::vector<T> expected;
    for (size_t i = 0; i < size; ++i) {
      list.push_back(value(static_cast<int32>(10 * i + 1)));
      expected.push_back(value(static_cast<int32>(10 * i + 1)));
    }
    ASSERT_TRUE(same(list, expected));
    for (size_t at = 0; at <= size; ++at) {
      List changed(list);
      std::vector<T> plain = expected;
      changed.insert(at, value(7));
      plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), value(7));
      EXPECT_TRUE(same(changed, plain)) << "insert at " << at;
      changed.erase(at);
      EXPECT_TRUE(same(changed, expected)) << "erase at " << at;
    }
    // Shrunk and grown again, the new values are T().
    List resized(list);
    resized.resize(size / 2);
    resized.resize(size + 2);
    std::vector<T> plain(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(size / 2));
    plain.resize(size + 2, T());
    EXPECT_TRUE(same(resized, plain));
    EXPECT_EQ(resized.back(), T());
    // Moves and copies over lists of every other size.
    for (size_t other = 0; other <= 5; ++other) {
      List target;
      for (size_t i = 0; i < other; ++i) target.push_back(value(-1));
      List source(list);
      target = std::move(source);
      EXPECT_TRUE(same(target, expected)) << "moved over " << other;
      EXPECT_EQ(source.size(), 0u);
      source.push_back(value(3));
      EXPECT_TRUE(same(source, {value(3)}));
      List copied;
      for (size_t i = 0; i < other; ++i) copied.push_back(value(-2));
      copied = target;
      EXPECT_TRUE(same(copied, expected)) << "copied over " << other;
      List constructed(std::move(copied));
      EXPECT_TRUE(same(constructed, expected));
    }
  }
}

TEST(XMLStorageTest, SegmentsInPlaceAndHeldReadAlike) {
  InPlaceAndHeldReadAlike<int32>([](int32 n) { return n; });
}

TEST(XMLStorageTest, ChildrenInPlaceAndHeldReadAlike) {
  InPlaceAndHeldReadAlike<UID>([](int32 n) { return UID(static_cast<uint32>(n)); });
}

}  // namespace
