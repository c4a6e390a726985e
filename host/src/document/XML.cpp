// The XML structure: elements, their text in the backing story, import from a file, commands.
#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>
#include <pugixml.hpp>

#include "Application.h"
#include "CmdUtils.h"
#include "Command.h"
#include "DocCommands.h"
#include "DocImpl.h"
#include "DocumentImpls.h"
#include "ErrorUtils.h"
#include "IXMLElement.h"
#include "host/Session.h"
#include "host/Unicode.h"
#include "../files/InputFile.h"

const XMLReference kInvalidXMLReference;

IIDXMLElement* XMLReference::Instantiate() const {
  if (!IsValid()) return nullptr;
  return static_cast<IIDXMLElement*>(fDB->Instantiate(fUID, kXMLElementIID));
}

namespace host::doc {

namespace {

// The own text of every element from uid down, in document order, read where the element's range
// and its children's ranges lie in the story's text now: what the elements hold as text.
void Gather(Model& m, UID uid, const std::u16string* story, std::u16string& text) {
  XMLElement* e = m.Element(uid);
  if (!e) return;
  e->segments.resize(e->children.size() + 1);
  int32 at = e->textStart;
  for (size_t i = 0; i < e->segments.size(); ++i) {
    const int32 length = e->segments[i];
    if (story && length > 0 && at >= 0 && static_cast<size_t>(at) < story->size())
      text.append(*story, static_cast<size_t>(at), static_cast<size_t>(length));
    at += length;
    if (i < e->children.size()) {
      Gather(m, e->children[i], story, text);
      if (const XMLElement* c = m.Element(e->children[i])) at = c->textEnd;
    }
  }
}

// Every element's range from uid down laid out anew from the lengths of the own texts, starting
// at the position.
void Lay(Model& m, UID uid, int32& position) {
  XMLElement* e = m.Element(uid);
  if (!e) return;
  e->segments.resize(e->children.size() + 1);
  e->textStart = position;
  for (size_t i = 0; i < e->segments.size(); ++i) {
    position += e->segments[i];
    if (i < e->children.size()) Lay(m, e->children[i], position);
  }
  e->textEnd = position;
}

bool Segment(Model& m, UID uid, int32 lower, int32 upper) {
  XMLElement* e = m.Element(uid);
  if (!e || e->textStart < lower || e->textEnd > upper || e->textStart > e->textEnd)
    return false;
  e->segments.clear();
  int32 cursor = e->textStart;
  for (UID child : e->children) {
    const XMLElement* c = m.Element(child);
    if (!c || c->textStart < cursor) return false;
    e->segments.push_back(c->textStart - cursor);
    if (!Segment(m, child, cursor, e->textEnd)) return false;
    cursor = c->textEnd;
  }
  if (cursor > e->textEnd) return false;
  e->segments.push_back(e->textEnd - cursor);
  return true;
}

// The ranges laid out from the own texts' lengths over the story's text as it stands, which holds
// the own texts in document order; the story's characters take no attributes.
// The story's characters, which take no attributes, one record each.
void PlainXMLCharacters(Model& m) {
  Node* story = m.Get(m.xmlStory);
  if (!story) return;
  story->content->records.Assign(static_cast<int32>(story->content->text.size()), CharInfo());
}

void RelayoutXML(Model& m) {
  int32 position = 0;
  Lay(m, m.xmlRoot, position);
  PlainXMLCharacters(m);
}

// The story's text made the given own texts (in document order) and the end-of-story character.
void SetXMLText(Model& m, std::u16string text) {
  Node* story = m.Get(m.xmlStory);
  if (!story) return;
  text.push_back(kEndOfStory);
  story->content->text = std::move(text);
}

}  // namespace

void LayoutXML(Model& m) {
  std::u16string text;
  const Node* story = m.Get(m.xmlStory);
  Gather(m, m.xmlRoot, story ? &story->content->text : nullptr, text);
  SetXMLText(m, std::move(text));
  RelayoutXML(m);
}

namespace {

void MoveXML(Model& m, UID uid, int32 delta) {
  XMLElement* e = m.Element(uid);
  if (!e) return;
  e->textStart += delta;
  e->textEnd += delta;
  for (UID child : e->children) MoveXML(m, child, delta);
}

// Text inserted at the position: elements from it on move, the element it falls strictly inside
// (the root always) grows with its ancestors; text at an element's edge belongs to its parent.
void InsertXML(Model& m, UID uid, int32 position, int32 delta, bool root) {
  XMLElement* e = m.Element(uid);
  if (!e) return;
  if (!root && e->textStart >= position) return MoveXML(m, uid, delta);
  if (!root && e->textEnd <= position) return;
  e->textEnd += delta;
  for (UID child : e->children) InsertXML(m, child, position, delta, false);
}

}  // namespace

void ShiftXMLRanges(Model& m, int32 position, int32 delta) {
  if (delta > 0) {
    InsertXML(m, m.xmlRoot, position, delta, true);
  } else {
    const int32 from = position, to = position - delta;
    auto moved = [&](int32 at) { return at <= from ? at : (at >= to ? at + delta : from); };
    m.elements.ForEach([&](UID, XMLElement& e) {
      e.textStart = moved(e.textStart);
      e.textEnd = moved(e.textEnd);
    });
  }
  SegmentXML(m);
}

bool SegmentXML(Model& m) {
  const Node* story = m.Get(m.xmlStory);
  if (!story) return false;
  // The elements' texts lie before the end-of-story character.
  const int32 size = static_cast<int32>(story->content->text.size());
  return Segment(m, m.xmlRoot, 0, size > 0 ? size - 1 : 0);
}

namespace {

// Whether no byte has its high bit set, tested eight bytes at a time.
bool IsAsciiBytes(std::string_view bytes) {
  size_t i = 0;
  uint64_t high = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    high |= word;
  }
  for (; i < bytes.size(); ++i) high |= static_cast<unsigned char>(bytes[i]);
  return (high & 0x8080808080808080ull) == 0;
}

class XMLElementImpl : public DocImpl<IIDXMLElement> {
 public:
  using DocImpl::DocImpl;
  WideString GetTagString() const override {
    const Model* m = nullptr;
    const XMLElement* n = Element(&m);
    return n ? WideString(std::u16string(m->xmlNames[n->tag])) : WideString();
  }
  XMLReference GetXMLReference() const override { return XMLReference(DB(), Self()); }
  XMLReference GetParent() const override {
    const XMLElement* n = E();
    return n && n->parent != kInvalidUID ? XMLReference(DB(), n->parent) : XMLReference();
  }
  int32 GetChildCount() const override { return E() ? static_cast<int32>(E()->children.size()) : 0; }
  XMLReference GetNthChild(int32 index) const override {
    const XMLElement* n = E();
    if (!n || index < 0 || index >= static_cast<int32>(n->children.size())) return XMLReference();
    return XMLReference(DB(), n->children[static_cast<size_t>(index)]);
  }
  int32 GetAttributeCount() const override { return E() ? static_cast<int32>(E()->attrs.size()) : 0; }
  WideString GetAttributeNameAt(int32 index) const override {
    const Model* m = nullptr;
    const XMLElement* n = Element(&m);
    if (!n || index < 0 || static_cast<size_t>(index) >= n->attrs.size()) return WideString();
    return WideString(std::u16string(m->xmlNames[n->attrs.NameAt(static_cast<size_t>(index))]));
  }
  WideString GetAttributeValueAt(int32 index) const override {
    const XMLElement* n = E();
    if (!n || index < 0 || index >= GetAttributeCount()) return WideString();
    return WideString(std::u16string(n->attrs.ValueAt(static_cast<size_t>(index))));
  }
  bool16 HasAttribute(const WideString& name) const override {
    const Model* m = nullptr;
    const XMLElement* n = Element(&m);
    return n && Find(*m, *n, name.GetUTF16()) != kNone ? kTrue : kFalse;
  }
  WideString GetAttributeValue(const WideString& name) const override {
    const Model* m = nullptr;
    const XMLElement* n = Element(&m);
    const size_t at = n ? Find(*m, *n, name.GetUTF16()) : kNone;
    return at != kNone ? WideString(std::u16string(n->attrs.ValueAt(at))) : WideString();
  }
  bool16 FindAttribute(const char* name, WideString* value) const override {
    if (!name) return kFalse;
    const Model* m = nullptr;
    const XMLElement* n = Element(&m);
    if (!n) return kFalse;
    const XMLAttributes& attrs = n->attrs;
    // A name whose first units are ASCII is ruled out by its mark when the element has no name
    // of that mark (most names asked for), before its length is known.
    const uint64_t mark = XMLNames::MarkOfUtf8(name);
    if (mark != 0 && !attrs.MayHave(mark)) return kFalse;
    size_t found = kNone;
    const std::string_view utf8(name);
    if (IsAsciiBytes(utf8)) {
      // An ASCII name is its own UTF-16 units: compared as it stands.
      const XMLNames& names = m->xmlNames;
      for (size_t i = 0; i < attrs.size(); ++i)
        if (SameAscii(names[attrs.NameAt(i)], utf8)) {
          found = i;
          break;
        }
    } else {
      found = Find(*m, *n, Utf8ToUtf16(utf8));
    }
    if (found == kNone) return kFalse;
    if (value) *value = WideString(std::u16string(n->attrs.ValueAt(found)));
    return kTrue;
  }
  bool16 HasTag(std::u16string_view tag) const override {
    const Model* m = nullptr;
    const XMLElement* n = Element(&m);
    return n && m->xmlNames[n->tag] == tag ? kTrue : kFalse;
  }
  UIDRef GetTextModelRef() const override { return M() ? UIDRef(DB(), M()->xmlStory) : kInvalidUIDRef; }
  int32 GetTextStart() const override { return E() ? E()->textStart : 0; }
  int32 GetTextEnd() const override { return E() ? E()->textEnd : 0; }
  K2Vector<XMLContentItem> GetContent() const override {
    K2Vector<XMLContentItem> content;
    const Model* m = M();
    const XMLElement* n = E();
    if (!m || !n) return content;
    int32 at = n->textStart;
    for (size_t i = 0; i < n->segments.size(); ++i) {
      if (n->segments[i] != 0) {
        XMLContentItem text;
        text.isText = true;
        text.start = at;
        text.length = n->segments[i];
        content.push_back(text);
      }
      at += n->segments[i];
      if (i < n->children.size()) {
        XMLContentItem child;
        child.child = XMLReference(DB(), n->children[i]);
        if (const XMLElement* c = m->Element(n->children[i])) {
          child.start = c->textStart;
          child.length = c->textEnd - c->textStart;
          at = c->textEnd;
        }
        content.push_back(child);
      }
    }
    return content;
  }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  // The place of the attribute of the name, kNone when there is none: a name no element of the
  // document has is found in none.
  static size_t Find(const Model& m, const XMLElement& n, std::u16string_view name) {
    if (!n.attrs.MayHave(XMLNames::MarkOf(name))) return kNone;
    const uint32 index = m.xmlNames.Find(name);
    if (index == XMLNames::kAbsent) return kNone;
    const size_t at = n.attrs.IndexOf(index);
    return at < n.attrs.size() ? at : kNone;
  }
  // The element's record and, in *model, its document's model (found once for both).
  const XMLElement* Element(const Model** model) const {
    const Boss* boss = Object();
    if (!boss) return nullptr;
    const Model* m = ModelOf(boss->GetDataBase());
    *model = m;
    return m ? m->Element(boss->GetUID()) : nullptr;
  }
  const XMLElement* E() const {
    const Model* m = nullptr;
    return Element(&m);
  }
  static bool SameAscii(std::u16string_view units, std::string_view ascii) {
    if (units.size() != ascii.size()) return false;
    for (size_t i = 0; i < units.size(); ++i)
      if (units[i] != static_cast<char16_t>(ascii[i])) return false;
    return true;
  }
};

class XMLImportOptionsImpl : public CPMUnknown<IXMLImportOptions> {
 public:
  using CPMUnknown::CPMUnknown;
  void SetOption(int32 option, int32 value) override { fOptions[option] = value; }
  int32 GetOption(int32 option) const override {
    auto it = fOptions.find(option);
    return it == fOptions.end() ? 0 : it->second;
  }
  int32 GetOptionCount() const override { return static_cast<int32>(fOptions.size()); }
  void CopyFrom(const IXMLImportOptions* other) override {
    const auto* impl = dynamic_cast<const XMLImportOptionsImpl*>(other);
    if (impl)
      for (const auto& pair : impl->fOptions) fOptions[pair.first] = pair.second;
  }

 private:
  std::map<int32, int32> fOptions;
};

class XMLImportDataImpl : public CPMUnknown<IXMLImportData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(IDataBase* db, const IDFile& file, const XMLReference& parent, int32) override {
    fDB = db;
    fFile = file;
    fParent = parent;
  }
  IDataBase* GetDataBase() const override { return fDB; }
  IDFile GetFile() const override { return fFile; }
  XMLReference GetParent() const override { return fParent; }
  XMLReference GetImported() const override { return fImported; }
  void SetImported(const XMLReference& element) override { fImported = element; }

 private:
  IDataBase* fDB = nullptr;
  IDFile fFile;
  XMLReference fParent;
  XMLReference fImported;
};

class PointerDataImpl : public CPMUnknown<IPointerData> {
 public:
  using CPMUnknown::CPMUnknown;
  ~PointerDataImpl() override {
    if (fObject) fObject->Release();
  }
  void Set(IPMUnknown* object) override {
    if (object) object->AddRef();
    if (fObject) fObject->Release();
    fObject = object;
  }
  IPMUnknown* Get() const override { return fObject; }

 private:
  IPMUnknown* fObject = nullptr;
};

// A child of an element that the import keeps: an element, or text (CDATA included).
struct KeptChild {
  pugi::xml_node node;
  bool element;
};

// What the building of an import's elements reuses from one element to the next.
struct BuildScratch {
  std::u16string name;
  std::vector<uint32> names;
  std::vector<uint32> ends;
  // The element's attribute values one after another in values[0, used): grown, never shrunk,
  // so that a value is widened where it goes without the room being cleared first.
  std::vector<char16_t> values;
  size_t used = 0;
  // The units of the own texts built so far.
  size_t texts = 0;
  // The kept children of the elements being built, an element's after those of its ancestors.
  std::vector<KeptChild> children;

  // The index of the UTF-8 name in the model's names. The few names of a file come again and
  // again: one met before is found by comparing its bytes, read once, with those of the names
  // met last with the same first bytes; a new one is taken into the model's names.
  uint32 Name(Model& m, const char* utf8) {
    Met* const place = fMet[Place(utf8)];
    for (int way = 0; way < kWays; ++way) {
      const char* met = place[way].bytes;
      if (!met) break;
      size_t i = 0;
      while (met[i] == utf8[i] && utf8[i] != 0) ++i;
      if (met[i] == utf8[i]) {
        const uint32 index = place[way].index;
        if (way != 0) std::swap(place[0], place[way]);  // the name met last is tried first
        return index;
      }
    }
    name.clear();
    AppendUtf8ToUtf16(name, utf8);
    const uint32 index = m.xmlNames.Intern(name);
    // The new name takes the first way; the one met longest ago goes.
    for (int way = kWays - 1; way > 0; --way) place[way] = place[way - 1];
    place[0] = {utf8, index};
    return index;
  }
  // The UTF-8 value's units after the values so far.
  void AddValue(const char* utf8) {
    const std::string_view bytes(utf8);
    if (values.size() < used + bytes.size()) values.resize(std::max(used + bytes.size(), 2 * values.size()));
    used += Utf8ToUtf16Into(bytes, values.data() + used);
  }
 private:
  // A name met in this import: its bytes, ending with a zero byte (in the parsed file, which
  // outlives the building), and its index. Names are placed by their first three bytes (those
  // they have), a few ways each.
  struct Met {
    const char* bytes = nullptr;
    uint32 index = 0;
  };
  static constexpr int kWays = 2;
  static constexpr unsigned kPlaceBits = 6;
  static size_t Place(const char* utf8) {
    uint32 key = static_cast<unsigned char>(utf8[0]);
    if (utf8[0] != 0) {
      key = key * 131u + static_cast<unsigned char>(utf8[1]);
      if (utf8[1] != 0) key = key * 131u + static_cast<unsigned char>(utf8[2]);
    }
    return (key * 0x9E3779B1u) >> (32 - kPlaceBits);
  }
  Met fMet[size_t{1} << kPlaceBits][kWays];
};

// Builds the file's element under the parent. Its own text goes into text after the
// scratch.texts units of the own texts before it in document order (text has room for all); its
// range is where that lies when text starts at base in the story. Every text is kept, also one
// that is only white space between elements, as XML has it: a reader that takes an element's
// children alone never reads it. Each child of the parsed file goes from it once it is built: the
// parser's memory is let go in the order it was taken, so the parsed file shrinks as the structure
// grows (the names and values stay where they were parsed, in the file's bytes).
UID Build(Model& m, const pugi::xml_node& xml, UID parent, std::u16string& text, int32 base, BuildScratch& scratch) {
  const UID uid = m.NewElement();
  XMLElement* e = m.Element(uid);  // an element stays where it is while others are made
  XMLElement& x = *e;
  x.tag = scratch.Name(m, xml.name());
  e->parent = parent;
  // The names and values are gathered apart and the element's attributes made from them at once.
  pugi::xml_attribute attr = xml.first_attribute();
  if (attr) {
    scratch.names.clear();
    scratch.ends.clear();
    scratch.used = 0;
    for (; attr; attr = attr.next_attribute()) {
      scratch.names.push_back(scratch.Name(m, attr.name()));
      scratch.AddValue(attr.value());
      scratch.ends.push_back(static_cast<uint32>(scratch.used));
    }
    x.attrs.Assign(scratch.names.data(), scratch.ends.data(), scratch.names.size(),
                   std::u16string_view(scratch.values.data(), scratch.used), m.xmlNames);
  }
  // The children are gathered in one walk, and the lists made at their sizes: a large import
  // holds many elements, each with a few.
  const size_t first = scratch.children.size();
  size_t elements = 0;
  for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
    const pugi::xml_node_type type = child.type();
    if (type == pugi::node_element) {
      ++elements;
      scratch.children.push_back({child, true});
    } else if (type == pugi::node_pcdata || type == pugi::node_cdata) {
      scratch.children.push_back({child, false});
    }
  }
  const size_t last = scratch.children.size();
  // An own text before each child element and one after the last, each the sum of the texts
  // there.
  x.segments.reserve(elements + 1);
  x.segments.resize(elements + 1);
  size_t segment = 0;
  if (elements > 0) e->children.reserve(elements);
  x.textStart = base + static_cast<int32>(scratch.texts);
  pugi::xml_node parsed = xml;
  for (size_t i = first; i < last; ++i) {
    const KeptChild child = scratch.children[i];
    if (child.element) {
      const UID c = Build(m, child.node, uid, text, base, scratch);
      e->children.push_back(c);
      ++segment;
    } else {
      const size_t units = Utf8ToUtf16Into(child.node.value(), text.data() + scratch.texts);
      scratch.texts += units;
      x.segments[segment] += static_cast<int32>(units);
    }
    parsed.remove_child(child.node);
  }
  scratch.children.resize(first);
  x.textEnd = base + static_cast<int32>(scratch.texts);
  return uid;
}

// The deepest an imported file's elements may nest: building the structure follows the nesting,
// so a file nested without end would exhaust the stack. Documents and publish files of this
// system stay far below it.
constexpr int kMaxImportNesting = 256;

// Whether no element under root lies deeper than the bound (root is level 1), found without
// recursion; *textBytes is the UTF-8 length of the elements' own texts, at least their UTF-16
// length.
bool NestingWithinBound(const pugi::xml_node& root, size_t* textBytes) {
  *textBytes = 0;
  std::vector<std::pair<pugi::xml_node, int>> pending{{root, 1}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (depth > kMaxImportNesting) return false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      const pugi::xml_node_type type = child.type();
      if (type == pugi::node_element)
        pending.emplace_back(child, depth + 1);
      else if (type == pugi::node_pcdata || type == pugi::node_cdata) *textBytes += std::strlen(child.value());
    }
  }
  return true;
}

// asRoot: when the parent is the structure's root and holds no element yet, the file's root
// element takes the root's place (the import of a whole document's XML).
XMLReference ImportFileUnder(Model& m, const std::string& path, UID parent, bool asRoot = false) {
  // The file's bytes are parsed where they lie, so they outlive the parsed file. What is no
  // regular file (a folder, a pipe, a device) is refused at once, as is a file larger than a
  // vector can hold. Memory that runs out is no fault of the file: it is thrown on, as everywhere.
  std::vector<uint8> bytes;
  try {
    if (!files::ReadWholeFile(path, &bytes, std::numeric_limits<size_t>::max() - 1)) return XMLReference();
  } catch (const std::length_error&) {
    return XMLReference();
  }
  pugi::xml_document xml;
  const pugi::xml_parse_result result = xml.load_buffer_inplace(
      bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_auto);
  if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
  if (!result) return XMLReference();
  pugi::xml_node root = xml.document_element();
  size_t textBytes = 0;
  if (!root || !NestingWithinBound(root, &textBytes)) return XMLReference();
  // The own texts are written as the elements are built, into a string made at their size (and
  // the end-of-story character's) and cut to what they took: the story takes them whole, in one
  // place.
  std::u16string text;
  text.reserve(textBytes + 1);
  text.resize(textBytes);
  BuildScratch scratch;
  if (asRoot && parent == m.xmlRoot && m.Element(parent)->children.empty()) {
    const UID uid = Build(m, root, kInvalidUID, text, 0, scratch);
    text.resize(scratch.texts);
    // Made at the UTF-8 length, the room is up to three times what text beyond ASCII takes: the
    // story, which the document keeps, takes the texts in a string of their own size then.
    if (text.capacity() - text.size() > text.size() / 8) {
      std::u16string fitted;
      fitted.reserve(text.size() + 1);
      fitted.assign(text);
      text.swap(fitted);
    }
    m.Delete(parent);
    m.xmlRoot = uid;
    SetXMLText(m, std::move(text));
    // The elements were built at their ranges from the start of the story, which the text now
    // is: only the story's characters are made anew.
    PlainXMLCharacters(m);
    return XMLReference(m.DB(), uid);
  }
  // The element goes after the parent's last own text, at the parent's end in the story.
  const int32 at = m.Element(parent)->textEnd;
  const UID uid = Build(m, root, parent, text, at, scratch);
  text.resize(scratch.texts);
  XMLElement* p = m.Element(parent);
  p->segments.resize(p->children.size() + 1);
  p->children.push_back(uid);
  p->segments.push_back(0);
  if (Node* story = m.Get(m.xmlStory)) {
    std::u16string& own = story->content->text;
    const size_t end = own.empty() ? 0 : own.size() - 1;  // before the end-of-story character
    own.insert(std::min(static_cast<size_t>(std::max(at, 0)), end), text);
  }
  RelayoutXML(m);
  return XMLReference(m.DB(), uid);
}

XMLElement* Element(Model* m, const UIDRef& ref) { return m ? m->Element(ref.GetUID()) : nullptr; }

void DeleteElementTree(Model& m, UID uid) {
  XMLElement* e = m.Element(uid);
  if (!e) return;
  for (UID child : std::vector<UID>(e->children.begin(), e->children.end())) DeleteElementTree(m, child);
  m.Delete(uid);
}

}  // namespace

void DoXMLCreate(ICommand*, DocCmdArgs& a, const UIDList&) {
  Model* m = ModelOf(a.target);
  XMLElement* parent = Element(m, a.target);
  if (!parent || a.text.empty()) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
  const UID uid = m->NewElement();
  if (uid == kInvalidUID) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
  parent = m->Element(a.target.GetUID());
  XMLElement* e = m->Element(uid);
  e->tag = m->xmlNames.Intern(a.text);
  e->parent = a.target.GetUID();
  e->segments.push_back(0);
  parent->segments.resize(parent->children.size() + 1);
  int32 index = a.integer;
  if (index < 0 || index > static_cast<int32>(parent->children.size())) index = static_cast<int32>(parent->children.size());
  // The new child goes between the own texts before and after its place; the story's text stays.
  parent->children.insert(static_cast<size_t>(index), uid);
  parent->segments.insert(static_cast<size_t>(index) + 1, 0);
  RelayoutXML(*m);
  a.result = UIDRef(m->DB(), uid);
  a.added.push_back(uid);
}

void DoXMLDelete(ICommand*, DocCmdArgs& a, const UIDList&) {
  Model* m = ModelOf(a.target);
  XMLElement* e = Element(m, a.target);
  if (!e || a.target.GetUID() == m->xmlRoot) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
  XMLElement* parent = m->Element(e->parent);
  const auto at = std::find(parent->children.begin(), parent->children.end(), a.target.GetUID()) - parent->children.begin();
  // The element's text leaves the story, and the own texts around it join.
  if (Node* story = m->Get(m->xmlStory)) {
    std::u16string& text = story->content->text;
    const size_t end = text.empty() ? 0 : text.size() - 1;  // before the end-of-story character
    const size_t from = std::min(static_cast<size_t>(std::max(e->textStart, 0)), end);
    const size_t to = std::min(static_cast<size_t>(std::max(e->textEnd, 0)), end);
    if (to > from) text.erase(from, to - from);
  }
  parent->segments[static_cast<size_t>(at)] += parent->segments[static_cast<size_t>(at + 1)];
  parent->segments.erase(static_cast<size_t>(at) + 1);
  parent->children.erase(static_cast<size_t>(at));
  DeleteElementTree(*m, a.target.GetUID());
  RelayoutXML(*m);
  a.deleted.push_back(a.target.GetUID());
}

void DoXMLSetAttribute(ICommand*, DocCmdArgs& a, const UIDList&) {
  Model* m = ModelOf(a.target);
  XMLElement* e = Element(m, a.target);
  if (!e || a.text.empty()) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
  const uint32 name = m->xmlNames.Intern(a.text);
  const size_t at = e->attrs.IndexOf(name);
  if (at < e->attrs.size()) {
    e->attrs.SetValue(at, a.text2);
    m->Touch();
    return;
  }
  e->attrs.Append(name, a.text2, m->xmlNames);
  m->Touch();
  a.changed.push_back(a.target.GetUID());
  a.changedProtocol = kXMLElementIID;
}

namespace {

// The XML import command: its IPointerData holds the import data object.
class XMLImportCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IPMUnknown* pointer = QueryInterface(kPointerDataIID);
    IPointerData* data = static_cast<IPointerData*>(pointer);
    IXMLImportData* import = nullptr;
    if (data && data->Get()) import = static_cast<IXMLImportData*>(data->Get()->QueryInterface(kXMLImportDataIID));
    if (pointer) pointer->Release();
    Model* m = import ? ModelOf(import->GetDataBase()) : nullptr;
    XMLReference parent = import ? import->GetParent() : XMLReference();
    if (m && !parent.IsValid()) parent = XMLReference(m->DB(), m->xmlRoot);
    const XMLElement* p = m && parent.GetDataBase() == m->DB() ? m->Element(parent.GetUID()) : nullptr;
    XMLReference made;
    IXMLImportOptions* options = import ? static_cast<IXMLImportOptions*>(import->QueryInterface(kXMLImportOptionsIID)) : nullptr;
    const bool asRoot = options && options->GetOption(IXMLImportOptions::kImportAsRoot) != 0;
    if (options) options->Release();
    if (p) {
      try {
        made = ImportFileUnder(*m, import->GetFile().GetSysPath(), parent.GetUID(), asRoot);
      } catch (const std::bad_alloc&) {
        import->Release();
        throw;
      }
    }
    if (!made.IsValid()) {
      if (import) import->Release();
      return ErrorUtils::PMSetGlobalErrorCode(kFailure);
    }
    import->SetImported(made);
    import->Release();
    fMade = made;
  }
  void DoNotify() override { NotifyHierarchy(fMade.GetDataBase(), this, {fMade.GetUID()}, {}, {}); }

 private:
  XMLReference fMade;
};

class XMLUtilsImpl : public CPMUnknown<IXMLUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  XMLReference GetRootElement(IDataBase* db) const override {
    const Model* m = ModelOf(db);
    return m ? XMLReference(db, m->xmlRoot) : XMLReference();
  }
  XMLReference CreateElement(const XMLReference& parent, const WideString& tag, int32 index) override {
    DocCmdArgs args;
    args.what = "create element";
    args.target = UIDRef(parent.GetDataBase(), parent.GetUID());
    args.text = tag.GetUTF16();
    args.integer = index;
    DocCmdArgs after;
    if (ProcessDocCommand(kXMLCreateElementCmdBoss, args, UIDList(parent.GetDataBase()), &after) != kSuccess)
      return XMLReference();
    return XMLReference(after.result.GetDataBase(), after.result.GetUID());
  }
  ErrorCode DeleteElement(const XMLReference& element) override {
    DocCmdArgs args;
    args.what = "delete element";
    args.target = UIDRef(element.GetDataBase(), element.GetUID());
    return ProcessDocCommand(kXMLDeleteElementCmdBoss, args, UIDList(element.GetDataBase()));
  }
  ErrorCode SetAttribute(const XMLReference& element, const WideString& name, const WideString& value) override {
    DocCmdArgs args;
    args.what = "set attribute";
    args.target = UIDRef(element.GetDataBase(), element.GetUID());
    args.text = name.GetUTF16();
    args.text2 = value.GetUTF16();
    return ProcessDocCommand(kXMLSetAttributeCmdBoss, args, UIDList(element.GetDataBase()));
  }
  XMLReference ImportFile(const IDFile& file, const XMLReference& parent) override {
    ObjectModel* model = CurrentObjectModel();
    ICommand* command = CmdUtils::CreateCommand(kXMLImportCmdBoss);
    if (!command || !model) {
      if (command) command->Release();
      return XMLReference();
    }
    IPMUnknown* import = model->CreateObject(kXMLImportDataBoss, kXMLImportDataIID);
    XMLReference made;
    if (import) {
      IDataBase* db = parent.GetDataBase();
      Application* app = App();
      if (!db && app && app->front) db = app->front->db.get();  // the root of the front document
      static_cast<IXMLImportData*>(import)->Set(db, file, parent);
      IPMUnknown* pointer = command->QueryInterface(kPointerDataIID);
      if (pointer) {
        static_cast<IPointerData*>(pointer)->Set(import);
        pointer->Release();
      }
      if (CmdUtils::ProcessCommand(command) == kSuccess) made = static_cast<IXMLImportData*>(import)->GetImported();
      import->Release();
    }
    command->Release();
    return made;
  }
  K2Vector<XMLReference> Iterate(const XMLReference& element) const override {
    K2Vector<XMLReference> result;
    const Model* m = ModelOf(element.GetDataBase());
    if (m) Collect(*m, element.GetDataBase(), element.GetUID(), result);
    return result;
  }

 private:
  static void Collect(const Model& m, IDataBase* db, UID uid, K2Vector<XMLReference>& out) {
    const XMLElement* e = m.Element(uid);
    if (!e) return;
    out.push_back(XMLReference(db, uid));
    for (UID child : e->children) Collect(m, db, child, out);
  }
};

}  // namespace

void RegisterXMLImpls(Registrar& r) {
  r.Impl<XMLElementImpl>(kXMLElementImpl);
  r.Impl<XMLImportOptionsImpl>(kXMLImportOptionsImpl);
  r.Impl<XMLImportDataImpl>(kXMLImportDataImpl);
  r.Impl<PointerDataImpl>(kPointerDataImpl);
  r.Impl<XMLUtilsImpl>(kXMLUtilsImpl);
  r.Impl<XMLImportCmd>(kXMLImportCmdImpl);
}

}  // namespace host::doc
