// The selection suite: the concrete side reads the layout selection; the abstract side answers
// from zero, one or several concrete suites.
#include <gtest/gtest.h>

#include <vector>

#include "CPMUnknown.h"
#include "ISelection.h"
#include "host/ObjectModel.h"
#include "host/Session.h"
#include "plugin_frame/ISelectionSuite.h"
#include "tests/plugin_frame/TagsFixture.h"

namespace {

// A concrete suite with a given answer; it records the order in which it was asked.
std::vector<int> gAsked;

// Tests the selection suite on two levels: through the host's selection utilities with a real
// layout selection, and through the plug-in's abstract suite placed over fake concrete suites. For
// the second, a test fills gAnswers, TestConcreteSuites turns each entry into one AnsweringSuite,
// and the abstract suite under test queries those. IsSelectionEmpty leaves the index of the asked
// suite in gAsked, so a test can check which suites were asked and in what order. Both globals
// outlive a single test, so SetUp clears them.
class AnsweringSuite : public CPMUnknown<ISelectionSuite> {
 public:
  explicit AnsweringSuite(IPMUnknown* boss) : CPMUnknown(boss) {}
  UIDList GetSelectedItems() const override { return fItems; }
  bool16 IsSelectionEmpty() const override {
    gAsked.push_back(fIndex);
    return fEmpty;
  }
  // Position of this suite's answer in gAnswers, and the value that ends up in gAsked.
  int fIndex = 0;
  bool16 fEmpty = kFalse;
  UIDList fItems;
};

struct SuiteAnswer {
  bool16 empty;
  UIDList items;
};
std::vector<SuiteAnswer> gAnswers;

constexpr ClassID kAnsweringSuiteBoss{0x7E0201};
constexpr ClassID kTestAbstractSelectionBoss{0x7E0202};
constexpr ImplementationID kAnsweringSuiteImpl{0x7E0201};
constexpr ImplementationID kTestConcreteSuitesImpl{0x7E0202};

// Hands out one answering suite per configured answer, in order.
class TestConcreteSuites : public CPMUnknown<IConcreteSuites> {
 public:
  explicit TestConcreteSuites(IPMUnknown* boss) : CPMUnknown(boss) {}
  K2Vector<IPMUnknown*> QueryConcreteSuites(PMIID suiteIID) const override {
    K2Vector<IPMUnknown*> suites;
    // A request for another interface gets an empty list, the same answer as having no concrete
    // suites at all.
    if (suiteIID != IID_ISELECTIONSUITE) return suites;
    for (size_t i = 0; i < gAnswers.size(); ++i) {
      auto* suite = static_cast<ISelectionSuite*>(::CreateObject(kAnsweringSuiteBoss, IID_ISELECTIONSUITE));
      // The downcast holds because SetUp maps IID_ISELECTIONSUITE of this class to AnsweringSuite;
      // mapping another implementation there would make it invalid.
      auto* answering = static_cast<AnsweringSuite*>(suite);
      answering->fIndex = static_cast<int>(i);
      answering->fEmpty = gAnswers[i].empty;
      answering->fItems = gAnswers[i].items;
      // The reference from CreateObject is not released here, so it goes to the caller along with
      // the list.
      suites.push_back(suite);
    }
    return suites;
  }
};

class SelectionSuiteTest : public TagsFixture {
 protected:
  void SetUp() override {
    // Runs first, because the classes below are defined in the object model that is current after
    // it.
    TagsFixture::SetUp();
    gAsked.clear();
    gAnswers.clear();
    host::ObjectModel& model = *host::CurrentObjectModel();
    host::RegisterHostImpl<AnsweringSuite>(model, kAnsweringSuiteImpl);
    host::RegisterHostImpl<TestConcreteSuites>(model, kTestConcreteSuitesImpl);
    model.DefineClass({kAnsweringSuiteBoss, kInvalidClass, {{IID_ISELECTIONSUITE, kAnsweringSuiteImpl}}});
    // The plug-in's abstract side over the test's concrete suites.
    model.DefineClass({kTestAbstractSelectionBoss, kInvalidClass,
                       {{IID_ISELECTIONSUITE, kSelectionSuiteASBImpl}, {kConcreteSuitesIID, kTestConcreteSuitesImpl}}});
  }
  void TearDown() override {
    gAnswers.clear();
    TagsFixture::TearDown();
  }
  static InterfacePtr<ISelectionSuite> TestAbstractSuite() {
    return InterfacePtr<ISelectionSuite>(
        static_cast<ISelectionSuite*>(::CreateObject(kTestAbstractSelectionBoss, IID_ISELECTIONSUITE)));
  }
  // The plug-in's suite as callers get it: from the host's selection utilities.
  static InterfacePtr<ISelectionSuite> HostSuite() {
    InterfacePtr<ISelectionUtils> utils(UtilsBoss::QueryUtils<ISelectionUtils>());
    return InterfacePtr<ISelectionSuite>(static_cast<ISelectionSuite*>(utils->QuerySuite(IID_ISELECTIONSUITE)));
  }
  static void Select(const UIDList& items) {
    InterfacePtr<ISelectionUtils> utils(UtilsBoss::QueryUtils<ISelectionUtils>());
    InterfacePtr<ILayoutSelectionSuite> layout(
        static_cast<ILayoutSelectionSuite*>(utils->QuerySuite(ILayoutSelectionSuite::kDefaultIID)));
    // kReplace drops an earlier selection, so the suite sees exactly the given items.
    layout->SelectPageItems(items, ILayoutSelectionSuite::kReplace, ILayoutSelectionSuite::kDontScroll);
  }
};

TEST_F(SelectionSuiteTest, OneConcreteSuiteOnTheLayoutSelection) {
  InterfacePtr<ISelectionSuite> suite = HostSuite();
  ASSERT_TRUE(suite);
  EXPECT_TRUE(suite->IsSelectionEmpty());
  EXPECT_TRUE(suite->GetSelectedItems().IsEmpty());

  const UIDRef a = GraphicFrame(), b = TextFrame();
  Select(ListOf({a, b}));
  EXPECT_FALSE(suite->IsSelectionEmpty());
  const UIDList items = suite->GetSelectedItems();
  ASSERT_EQ(items.Length(), 2);
  EXPECT_EQ(items.GetRef(0), a);
  EXPECT_EQ(items.GetRef(1), b);
}

TEST_F(SelectionSuiteTest, NoConcreteSuiteWithoutAFrontDocument) {
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  ASSERT_EQ(docs->CloseDocument(fDoc), kSuccess);
  InterfacePtr<ISelectionSuite> suite = HostSuite();
  ASSERT_TRUE(suite);
  // With no concrete suite to ask, nothing answers true, so the result is false although the item
  // list below is empty. A false answer alone does not mean that there are items.
  EXPECT_FALSE(suite->IsSelectionEmpty());
  const UIDList items = suite->GetSelectedItems();
  EXPECT_TRUE(items.IsEmpty());
  EXPECT_EQ(items.GetDataBase(), nullptr);
}

TEST_F(SelectionSuiteTest, AbstractSideOverZeroOneAndTwoConcreteSuites) {
  const UIDRef a = Rectangle();
  struct Row {
    std::vector<bool16> empty;
    bool16 isEmpty;
    std::vector<int> asked;  // from the last suite to the first, up to the first true
    int32 items;             // the list is the one suite's; none or several give an empty list
  };
  // With {kFalse, kTrue} suite 1 is asked first and says true, so suite 0 is not asked and gAsked
  // is {1}. With {kTrue, kFalse} suite 1 says false and suite 0 then says true, which gives {1,
  // 0}. With no suites nothing is asked and the answer is false.
  const Row rows[] = {
      {{}, kFalse, {}, 0},
      {{kTrue}, kTrue, {0}, 1},
      {{kFalse}, kFalse, {0}, 1},
      {{kFalse, kTrue}, kTrue, {1}, 0},
      {{kTrue, kFalse}, kTrue, {1, 0}, 0},
      {{kFalse, kFalse}, kFalse, {1, 0}, 0},
  };
  for (const Row& row : rows) {
    gAnswers.clear();
    // Each fake suite holds the same single rectangle, so a length of 0 with two suites shows that
    // their lists are neither merged nor picked from.
    for (bool16 e : row.empty) gAnswers.push_back({e, ListOf({a})});
    gAsked.clear();
    InterfacePtr<ISelectionSuite> suite = TestAbstractSuite();
    ASSERT_TRUE(suite);
    EXPECT_EQ(suite->IsSelectionEmpty(), row.isEmpty) << row.empty.size();
    // Compared before GetSelectedItems is called, so the log covers the questions of
    // IsSelectionEmpty alone.
    EXPECT_EQ(gAsked, row.asked) << row.empty.size();
    const UIDList items = suite->GetSelectedItems();
    EXPECT_EQ(items.Length(), row.items) << row.empty.size();
    if (row.items == 0) {
      EXPECT_EQ(items.GetDataBase(), nullptr);
    }
  }
}

}  // namespace
