#include <string>
#include <type_traits>
#include <vector>

#include "HostTest.h"
#include "IDataBase.h"
#include "ISubject.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "TestImplementations.h"
#include "UIDList.h"
#include "host/Failures.h"
#include "host/Faults.h"
#include "host/Session.h"

using namespace coretest;

// Id spaces are distinct types: a class id does not pass for an interface id.
static_assert(!std::is_convertible_v<ClassID, PMIID>);
static_assert(!std::is_convertible_v<PMIID, ImplementationID>);
static_assert(!std::is_convertible_v<WidgetID, ActionID>);
static_assert(std::is_convertible_v<uint32, ClassID>);

class ObjectModelTest : public host::HostTest {};

TEST_F(ObjectModelTest, RegistrationCallsAreRecordedInOrderAndDuplicatesRefused) {
  InterfacePtr<IObjectModel> model(GetExecutionContextSession(), kObjectModelIID);
  ASSERT_TRUE(model);
  int marker = 0;
  EXPECT_TRUE(model->RegisterImplementation(kTestPlugin, kLabelImpl, &Construct<Label>, &Destroy<Label>,
                                            &Size<Label>, nullptr, &marker, nullptr));
  EXPECT_TRUE(model->RegisterImplementation(kTestPlugin, kCounterImpl, &Construct<Counter>, &Destroy<Counter>,
                                            &Size<Counter>, &CounterReadWrite, nullptr, nullptr));
  EXPECT_FALSE(model->RegisterImplementation(PluginID(9), kLabelImpl, &Construct<Counter>, &Destroy<Counter>,
                                             &Size<Counter>, nullptr, nullptr, nullptr));

  const auto& log = host::CurrentObjectModel()->RegistrationLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].implementation, kLabelImpl);
  EXPECT_EQ(log[0].plugin, kTestPlugin);
  EXPECT_EQ(log[0].readWrite, nullptr);
  EXPECT_EQ(log[0].reserved1, &marker);
  EXPECT_EQ(log[1].implementation, kCounterImpl);
  EXPECT_EQ(log[1].readWrite, &CounterReadWrite);
  EXPECT_FALSE(log[2].accepted);
  EXPECT_EQ(log[2].plugin, PluginID(9));
  // The first registration stays: the label class builds a Label, not a Counter.
  EXPECT_EQ(host::CurrentObjectModel()->FindImplementation(kLabelImpl)->construct, &Construct<Label>);
}

TEST_F(ObjectModelTest, InterfacesShareOneCountAndTheObjectGoesWithTheLastReference) {
  RegisterTestClasses();
  Census::Built() = Census::Destroyed() = 0;
  {
    InterfacePtr<ILabel> label(static_cast<ILabel*>(CreateObject(kBigThingBoss, kLabelIID)));
    ASSERT_TRUE(label);
    EXPECT_EQ(Census::Built(), 1);  // only what was asked for is built
    InterfacePtr<ICounter> counter(label, kCounterIID);  // from the parent class
    ASSERT_TRUE(counter);
    EXPECT_EQ(Census::Built(), 2);
    EXPECT_EQ(host::BossOf(label)->GetRefCount(), 2);
    EXPECT_EQ(host::BossOf(label), host::BossOf(counter));
    EXPECT_EQ(host::HeldReferences(), 2);
    counter->Set(7);
    InterfacePtr<ICounter> again(label, kCounterIID);
    EXPECT_EQ(again->Get(), 7);  // the same implementation, not a second one
    EXPECT_EQ(Census::Built(), 2);
  }
  EXPECT_EQ(Census::Destroyed(), 2);
  EXPECT_EQ(host::HeldReferences(), 0);
}

TEST_F(ObjectModelTest, UnknownClassOrInterfaceGivesNull) {
  RegisterTestClasses();
  int before = host::LiveObjectCount();
  EXPECT_EQ(CreateObject(ClassID(0x9999), kCounterIID), nullptr);
  EXPECT_EQ(CreateObject(kThingBoss, kLabelIID), nullptr);  // the parent lacks the child's label
  EXPECT_EQ(host::LiveObjectCount(), before);
}

// An object keeps its implementations in its own memory as far as the objects of its class made
// before it needed room, and on the heap beyond that. Whatever each object builds, in whatever
// order, every implementation keeps its own state and is ended once.
TEST_F(ObjectModelTest, ObjectsOfOneClassKeepTheirImplementationsApartWhateverEachBuilds) {
  RegisterTestClasses();
  Census::Built() = Census::Destroyed() = 0;
  struct Made {
    InterfacePtr<IPMUnknown> object;
    InterfacePtr<ICounter> counter;
    InterfacePtr<ILabel> label;
  };
  // What each object builds, in order ('c' counter, 'l' label): the first objects of the class
  // take less room than later ones ask for, then the room learned is more than some take.
  const std::vector<std::string> plans = {"c", "lc", "cl", "", "l", "lc", "c", "cl"};
  std::vector<Made> objects;
  for (size_t i = 0; i < plans.size(); ++i) {
    Made made;
    made.object = InterfacePtr<IPMUnknown>(CreateObject(kBigThingBoss, kIPMUnknownIID));
    ASSERT_TRUE(made.object);
    for (char which : plans[i]) {
      if (which == 'c') {
        made.counter = InterfacePtr<ICounter>(made.object, kCounterIID);
        ASSERT_TRUE(made.counter);
        made.counter->Set(static_cast<int32>(100 + i));
      } else {
        made.label = InterfacePtr<ILabel>(made.object, kLabelIID);
        ASSERT_TRUE(made.label);
        made.label->SetText(PMString(("label " + std::to_string(i)).c_str()));
      }
    }
    objects.push_back(std::move(made));
  }
  // Interfaces built later still come, and each object answers its own.
  for (size_t i = 0; i < objects.size(); ++i) {
    Made& made = objects[i];
    if (!made.counter) made.counter = InterfacePtr<ICounter>(made.object, kCounterIID);
    if (!made.label) made.label = InterfacePtr<ILabel>(made.object, kLabelIID);
    ASSERT_TRUE(made.counter && made.label);
    EXPECT_EQ(host::BossOf(made.counter), host::BossOf(made.object));
    EXPECT_EQ(host::BossOf(made.label), host::BossOf(made.object));
    const bool counted = plans[i].find('c') != std::string::npos;
    const bool labelled = plans[i].find('l') != std::string::npos;
    EXPECT_EQ(made.counter->Get(), counted ? static_cast<int32>(100 + i) : 0) << "object " << i;
    EXPECT_EQ(made.label->Text(), labelled ? PMString(("label " + std::to_string(i)).c_str()) : PMString())
        << "object " << i;
  }
  EXPECT_EQ(Census::Built(), static_cast<int>(2 * plans.size()));
  objects.clear();
  EXPECT_EQ(Census::Destroyed(), Census::Built());
  EXPECT_EQ(host::HeldReferences(), 0);
}

namespace {
// An implementation larger than any object's room: it always lives apart from its object.
class Huge : public CPMUnknown<ILabel> {
 public:
  explicit Huge(IPMUnknown* boss) : CPMUnknown(boss) {
    ++Census::Built();
    for (size_t i = 0; i < sizeof(fBytes); ++i) fBytes[i] = static_cast<char>(i * 7);
  }
  ~Huge() override { ++Census::Destroyed(); }
  PMString Text() const override { return PMString(std::string(fBytes + sizeof(fBytes) - 4, 4).c_str()); }
  void SetText(const PMString& text) override {
    const std::string bytes = text.GetUTF8String();
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i) fBytes[sizeof(fBytes) - 4 + i] = bytes[i];
  }
  bool Intact() const {
    for (size_t i = 0; i + 4 < sizeof(fBytes); ++i)
      if (fBytes[i] != static_cast<char>(i * 7)) return false;
    return true;
  }

 private:
  char fBytes[4096];
};
constexpr ImplementationID kHugeImpl{0x7180};
constexpr ClassID kHugeThingBoss{0x7280};  // a thing with a huge label

// A huge implementation whose interface does not start where its memory does: a base of its own
// comes first.
struct Ballast {
  virtual ~Ballast() = default;
  char bytes[2048] = {};
};
class HugeBehind : public Ballast, public Huge {
 public:
  explicit HugeBehind(IPMUnknown* boss) : Huge(boss) { bytes[0] = 'b'; }
  bool BallastIntact() const { return bytes[0] == 'b'; }
};
constexpr ImplementationID kHugeBehindImpl{0x7182};
constexpr ClassID kHugeBehindThingBoss{0x7282};

// While it is built, an implementation asks another object of its class for the same interface
// (which is built then) and its own object for its own interface (which is not: null).
class Asking : public CPMUnknown<ILabel> {
 public:
  explicit Asking(IPMUnknown* boss) : CPMUnknown(boss) {
    InterfacePtr<ILabel> own(boss, kLabelIID);
    fOwnAnswered = own != nullptr;
    if (Other() && Other() != boss) fOther = InterfacePtr<ILabel>(Other(), kLabelIID);
  }
  PMString Text() const override { return PMString(fOwnAnswered ? "own" : fOther ? "other" : "none"); }
  void SetText(const PMString&) override {}
  static IPMUnknown*& Other() {
    static IPMUnknown* other = nullptr;
    return other;
  }

 private:
  bool fOwnAnswered = false;
  InterfacePtr<ILabel> fOther;
};
constexpr ImplementationID kAskingImpl{0x7181};
constexpr ClassID kAskingThingBoss{0x7281};
}  // namespace

TEST_F(ObjectModelTest, ImplementationTooLargeForItsObjectKeepsItsStateAndEndsWithTheObject) {
  RegisterTestClasses();
  host::ObjectModel* om = host::CurrentObjectModel();
  ASSERT_TRUE(om->RegisterHostImplementation(kHugeImpl, &Construct<Huge>, &Destroy<Huge>, &Size<Huge>));
  ASSERT_TRUE(om->DefineClass({kHugeThingBoss, kThingBoss, {{kLabelIID, kHugeImpl}}}));
  ASSERT_TRUE(om->RegisterHostImplementation(kHugeBehindImpl, &Construct<HugeBehind>, &Destroy<HugeBehind>,
                                             &Size<HugeBehind>));
  ASSERT_TRUE(om->DefineClass({kHugeBehindThingBoss, kThingBoss, {{kLabelIID, kHugeBehindImpl}}}));
  // Objects whose huge label lies behind a base of its own: its memory is not where it starts.
  Census::Built() = Census::Destroyed() = 0;
  {
    IDataBase db("doc");
    std::vector<InterfacePtr<ILabel>> labels;
    for (int i = 0; i < 3; ++i) {
      labels.emplace_back(UIDRef(&db, db.NewUID(kHugeBehindThingBoss)), kLabelIID);
      ASSERT_TRUE(labels.back());
      labels.back()->SetText(PMString(("cd" + std::to_string(i) + "y").c_str()));
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(labels[i]->Text(), PMString(("cd" + std::to_string(i) + "y").c_str()));
      const auto* behind = static_cast<const HugeBehind*>(static_cast<const Huge*>(labels[i].get()));
      EXPECT_TRUE(behind->Intact());
      EXPECT_TRUE(behind->BallastIntact());
      EXPECT_NE(static_cast<const void*>(labels[i].get()), static_cast<const void*>(behind));
    }
    labels.clear();
  }
  EXPECT_EQ(Census::Built(), 3);
  EXPECT_EQ(Census::Destroyed(), 3);
  Census::Built() = Census::Destroyed() = 0;
  {
    IDataBase db("doc");
    std::vector<InterfacePtr<ILabel>> labels;
    std::vector<UID> uids;
    for (int i = 0; i < 3; ++i) {
      const UID uid = db.NewUID(kHugeThingBoss);
      uids.push_back(uid);
      labels.emplace_back(UIDRef(&db, uid), kLabelIID);
      ASSERT_TRUE(labels.back());
      labels.back()->SetText(PMString(("ab" + std::to_string(i) + "z").c_str()));
      InterfacePtr<ICounter> counter(labels.back(), kCounterIID);
      ASSERT_TRUE(counter);
      counter->Set(10 + i);
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(labels[i]->Text(), PMString(("ab" + std::to_string(i) + "z").c_str()));
      EXPECT_TRUE(static_cast<const Huge*>(labels[i].get())->Intact());
      EXPECT_EQ(InterfacePtr<ICounter>(labels[i], kCounterIID)->Get(), 10 + i);
    }
    // One object goes while the database stays; the others go with it.
    labels[1].reset();
    db.DeleteUID(uids[1]);
    EXPECT_EQ(Census::Destroyed(), 2);
    labels.clear();
  }
  EXPECT_EQ(Census::Destroyed(), 6);
  // An object in no database too.
  InterfacePtr<ILabel> loose(static_cast<ILabel*>(CreateObject(kHugeThingBoss, kLabelIID)));
  ASSERT_TRUE(loose);
  EXPECT_TRUE(static_cast<const Huge*>(loose.get())->Intact());
  loose.reset();
  EXPECT_EQ(Census::Destroyed(), 7);
  EXPECT_EQ(host::HeldReferences(), 0);
}

TEST_F(ObjectModelTest, ImplementationBeingBuiltGetsOtherObjectsInterfaceButNotItsOwn) {
  RegisterTestClasses();
  host::ObjectModel* om = host::CurrentObjectModel();
  ASSERT_TRUE(om->RegisterHostImplementation(kAskingImpl, &Construct<Asking>, &Destroy<Asking>, &Size<Asking>));
  ASSERT_TRUE(om->DefineClass({kAskingThingBoss, kInvalidClass, {{kLabelIID, kAskingImpl}}}));
  InterfacePtr<IPMUnknown> first(CreateObject(kAskingThingBoss, kIPMUnknownIID));
  InterfacePtr<IPMUnknown> second(CreateObject(kAskingThingBoss, kIPMUnknownIID));
  ASSERT_TRUE(first && second);
  Asking::Other() = first.get();
  InterfacePtr<ILabel> label(second, kLabelIID);
  Asking::Other() = nullptr;
  ASSERT_TRUE(label);
  EXPECT_EQ(label->Text(), PMString("other"));  // its own object had none for it while it was built
  InterfacePtr<ILabel> firsts(first, kLabelIID);
  ASSERT_TRUE(firsts);
  EXPECT_EQ(firsts->Text(), PMString("none"));  // built already, for the second object's label
  label.reset();
  firsts.reset();
  first.reset();
  second.reset();
  EXPECT_EQ(host::HeldReferences(), 0);
}

TEST_F(ObjectModelTest, InterfaceRemovedFromAnObjectGoesWithItNotToObjectsMadeAfterIt) {
  RegisterTestClasses();
  for (int round = 0; round < 3; ++round) {
    InterfacePtr<IPMUnknown> object(CreateObject(kBigThingBoss, kIPMUnknownIID));
    ASSERT_TRUE(object);
    InterfacePtr<ICounter> counter(object, kCounterIID);
    ASSERT_TRUE(counter) << "round " << round;
    counter.reset();
    host::RemoveInterface(object.get(), kCounterIID);
    EXPECT_FALSE(InterfacePtr<ICounter>(object, kCounterIID)) << "round " << round;
    EXPECT_TRUE(InterfacePtr<ILabel>(object, kLabelIID)) << "round " << round;
  }
  IDataBase db("doc");
  const UID uid = db.NewUID(kThingBoss);
  host::RemoveInterface(UIDRef(&db, uid), kCounterIID);
  EXPECT_FALSE(InterfacePtr<ICounter>(UIDRef(&db, uid), kCounterIID));
  db.DeleteUID(uid);
  const UID next = db.NewUID(kThingBoss);
  EXPECT_TRUE(InterfacePtr<ICounter>(UIDRef(&db, next), kCounterIID));
}

TEST_F(ObjectModelTest, AddInReachesObjectsThatExistAlready) {
  RegisterTestClasses();
  InterfacePtr<ICounter> counter(static_cast<ICounter*>(CreateObject(kThingBoss, kCounterIID)));
  ASSERT_TRUE(counter);
  EXPECT_FALSE(InterfacePtr<ILabel>(counter, kLabelIID));
  host::CurrentObjectModel()->AddInterfaces(kThingBoss, {{kLabelIID, kLabelImpl}});
  EXPECT_TRUE(InterfacePtr<ILabel>(counter, kLabelIID));
}

namespace {
// The implementation the object built for the interface (kInvalidImpl: none built).
ImplementationID BuiltImplementation(const IPMUnknown* object, PMIID interfaceID) {
  for (const host::InterfaceBinding& binding : host::BossOf(object)->BuiltInterfaces())
    if (binding.interfaceID == interfaceID) return binding.implementation;
  return kInvalidImpl;
}
}  // namespace

// What a class's objects are built from is kept from one object to the next; every change of the
// class, of its implementations or of the faults injected into it is seen by the next object made
// and by the next interface built on objects that exist.
TEST_F(ObjectModelTest, ObjectsFollowEveryChangeOfTheirClassMadeAfterEarlierObjects) {
  RegisterTestClasses();
  constexpr ImplementationID kOtherCounterImpl{0x7110};
  InterfacePtr<IObjectModel> registry(GetExecutionContextSession(), kObjectModelIID);
  ASSERT_TRUE(registry->RegisterImplementation(kTestPlugin, kOtherCounterImpl, &Construct<Counter>,
                                               &Destroy<Counter>, &Size<Counter>, nullptr, nullptr, nullptr));
  host::ObjectModel* model = host::CurrentObjectModel();

  // Asked for once with no answer, and once with one.
  EXPECT_EQ(CreateObject(kThingBoss, kLabelIID), nullptr);
  InterfacePtr<ICounter> first(static_cast<ICounter*>(CreateObject(kThingBoss, kCounterIID)));
  ASSERT_TRUE(first);
  EXPECT_EQ(BuiltImplementation(first, kCounterIID), kCounterImpl);
  EXPECT_FALSE(InterfacePtr<ILabel>(first, kLabelIID));

  // An add-in: new objects are made for it, and the object made before builds it.
  model->AddInterfaces(kThingBoss, {{kLabelIID, kLabelImpl}});
  InterfacePtr<ILabel> labelled(static_cast<ILabel*>(CreateObject(kThingBoss, kLabelIID)));
  EXPECT_TRUE(labelled);
  EXPECT_TRUE(InterfacePtr<ILabel>(first, kLabelIID));

  // The interface bound anew: the next object builds the new implementation; the one built stays.
  model->AddInterfaces(kThingBoss, {{kCounterIID, kOtherCounterImpl}});
  InterfacePtr<ICounter> second(static_cast<ICounter*>(CreateObject(kThingBoss, kCounterIID)));
  ASSERT_TRUE(second);
  EXPECT_EQ(BuiltImplementation(second, kCounterIID), kOtherCounterImpl);
  EXPECT_EQ(BuiltImplementation(first, kCounterIID), kCounterImpl);
  // The child class takes its parent's new binding too.
  InterfacePtr<ICounter> child(static_cast<ICounter*>(CreateObject(kBigThingBoss, kCounterIID)));
  ASSERT_TRUE(child);
  EXPECT_EQ(BuiltImplementation(child, kCounterIID), kOtherCounterImpl);

  // Removed from the class: no object is made for it, and objects built already no longer answer it.
  host::RemoveInterfaceFromClass(kThingBoss, kCounterIID);
  EXPECT_EQ(CreateObject(kThingBoss, kCounterIID), nullptr);
  EXPECT_FALSE(InterfacePtr<ICounter>(first, kCounterIID));
  EXPECT_FALSE(InterfacePtr<ICounter>(second, kCounterIID));
  EXPECT_TRUE(InterfacePtr<ICounter>(child, kCounterIID));  // another class
  EXPECT_TRUE(InterfacePtr<ILabel>(first, kLabelIID));      // another interface

  // Creation failing for the class: nothing more is made of it, other classes still are.
  host::FailCommandCreation(kThingBoss);
  EXPECT_EQ(CreateObject(kThingBoss, kLabelIID), nullptr);
  InterfacePtr<ILabel> big(static_cast<ILabel*>(CreateObject(kBigThingBoss, kLabelIID)));
  EXPECT_TRUE(big);
}

// Many classes used in turn: each object is of the class asked for and built from that class's
// implementations, however the classes' ids fall.
TEST_F(ObjectModelTest, ManyClassesUsedInTurnEachMakeTheirOwnObjects) {
  RegisterTestClasses();
  host::ObjectModel* model = host::CurrentObjectModel();
  std::vector<ClassID> classes;
  for (uint32 i = 0; i < 300; ++i) {
    const ClassID id(0x5EED0000u + i * 0x101u);  // ids of no other class
    const bool counted = i % 2 == 0;
    ASSERT_TRUE(model->DefineClass({id, kInvalidClass, {{counted ? kCounterIID : kLabelIID, counted ? kCounterImpl : kLabelImpl}}}));
    classes.push_back(id);
  }
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < classes.size(); ++i) {
      const bool counted = i % 2 == 0;
      InterfacePtr<IPMUnknown> object(CreateObject(classes[i], counted ? kCounterIID : kLabelIID));
      ASSERT_TRUE(object) << "class " << i;
      EXPECT_EQ(::GetClass(object), classes[i]);
      EXPECT_EQ(BuiltImplementation(object, counted ? kCounterIID : kLabelIID), counted ? kCounterImpl : kLabelImpl);
      EXPECT_EQ(CreateObject(classes[i], counted ? kLabelIID : kCounterIID), nullptr) << "class " << i;
    }
  }
}

// Objects in no database (commands and the like) come and go by the thousand and take the room of
// those gone before them: each keeps its own state while it lives, also past the end of its session,
// and goes with its last reference.
TEST_F(ObjectModelTest, ObjectsInNoDatabaseKeepTheirOwnStateWhileOthersComeAndGo) {
  RegisterTestClasses();
  Census::Built() = Census::Destroyed() = 0;
  std::vector<InterfacePtr<ICounter>> kept;
  for (int32 i = 0; i < 3000; ++i) {
    InterfacePtr<ICounter> counter(static_cast<ICounter*>(CreateObject(i % 3 ? kThingBoss : kBigThingBoss, kCounterIID)));
    ASSERT_TRUE(counter);
    counter->Set(i);
    if (i % 3 == 0) {
      InterfacePtr<ILabel> label(counter, kLabelIID);  // a second implementation on the big ones
      ASSERT_TRUE(label);
      label->SetText(PMString(std::to_string(i).c_str()));
    }
    if (i % 5 == 0) kept.push_back(std::move(counter));
  }
  EXPECT_EQ(Census::Destroyed(), Census::Built() - 600 - 200);  // 600 kept, 200 of them labelled
  for (size_t k = 0; k < kept.size(); ++k) {
    const int32 i = static_cast<int32>(5 * k);
    EXPECT_EQ(kept[k]->Get(), i);
    if (i % 3 == 0) {
      EXPECT_EQ(InterfacePtr<ILabel>(kept[k], kLabelIID)->Text(), PMString(std::to_string(i).c_str()));
    }
  }
  host::EndSession();
  for (size_t k = 0; k < kept.size(); ++k) EXPECT_EQ(kept[k]->Get(), static_cast<int32>(5 * k));
  kept.clear();
  EXPECT_EQ(Census::Destroyed(), Census::Built());
  host::StartSession();
}

TEST_F(ObjectModelTest, DatabaseObjectsAreFoundByUIDRefAndKnowWhereTheyLive) {
  RegisterTestClasses();
  IDataBase db("doc");
  UID uid = db.NewUID(kBigThingBoss);
  ASSERT_NE(uid, kInvalidUID);
  EXPECT_EQ(db.GetClass(uid), kBigThingBoss);
  {
    InterfacePtr<ILabel> label(UIDRef(&db, uid), kLabelIID);
    ASSERT_TRUE(label);
    label->SetText("first");
    EXPECT_EQ(GetUIDRef(label), UIDRef(&db, uid));
    UIDList list(label);
    EXPECT_EQ(list.Length(), 1);
    EXPECT_EQ(list.GetDataBase(), &db);
  }
  // Released, but the database keeps the object and its state.
  InterfacePtr<ILabel> again(UIDRef(&db, uid), kLabelIID);
  EXPECT_EQ(again->Text(), PMString("first"));
  EXPECT_FALSE(InterfacePtr<ILabel>(UIDRef(&db, UID(uid.Get() + 1)), kLabelIID));
  EXPECT_FALSE(InterfacePtr<ILabel>(kInvalidUIDRef, kLabelIID));
}

TEST_F(ObjectModelTest, DeletedObjectLivesOnWhileReferencedButIsNoLongerFound) {
  RegisterTestClasses();
  IDataBase db("doc");
  UID uid = db.NewUID(kThingBoss);
  Census::Destroyed() = 0;
  InterfacePtr<ICounter> counter(UIDRef(&db, uid), kCounterIID);
  db.DeleteUID(uid);
  EXPECT_FALSE(db.IsValidUID(uid));
  EXPECT_EQ(Census::Destroyed(), 0);
  counter->Set(3);  // still usable
  counter.reset();
  EXPECT_EQ(Census::Destroyed(), 1);
}

// An object of a database still referenced when its database closes keeps its state until it is
// released, and then goes like any other object.
TEST_F(ObjectModelTest, ObjectReferencedPastItsDatabaseKeepsItsStateUntilReleased) {
  RegisterTestClasses();
  Census::Built() = Census::Destroyed() = 0;
  const int32 before = host::LiveObjectCount();
  InterfacePtr<ICounter> kept;
  {
    IDataBase db("doc");
    std::vector<UID> uids;
    for (int i = 0; i < 2000; ++i) uids.push_back(db.NewUID(kBigThingBoss));
    for (size_t i = 0; i < uids.size(); ++i) {
      InterfacePtr<ICounter> counter(UIDRef(&db, uids[i]), kCounterIID);
      ASSERT_TRUE(counter);
      counter->Set(static_cast<int32>(i));
    }
    for (size_t i = 0; i < uids.size(); i += 2) db.DeleteUID(uids[i]);  // their places are taken again
    for (int i = 0; i < 500; ++i) {
      InterfacePtr<ICounter> counter(UIDRef(&db, db.NewUID(kBigThingBoss)), kCounterIID);
      counter->Set(-1);
    }
    for (size_t i = 1; i < uids.size(); i += 2) {
      InterfacePtr<ICounter> counter(UIDRef(&db, uids[i]), kCounterIID);
      EXPECT_EQ(counter->Get(), static_cast<int32>(i));
    }
    kept.reset(static_cast<ICounter*>(db.Instantiate(uids[7], kCounterIID)));
    EXPECT_EQ(host::LiveObjectCount(), before + 1000 + 500);
  }
  EXPECT_EQ(host::LiveObjectCount(), before + 1);  // only the object still referenced
  EXPECT_EQ(Census::Destroyed(), Census::Built() - 1);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->Get(), 7);
  kept->Set(8);
  EXPECT_EQ(kept->Get(), 8);
  kept.reset();
  EXPECT_EQ(host::LiveObjectCount(), before);
  EXPECT_EQ(Census::Destroyed(), Census::Built());
}

TEST_F(ObjectModelTest, UIDListWithoutDatabaseTakesNothingUntilItHasOne) {
  UIDList list;
  EXPECT_EQ(list.GetDataBase(), nullptr);
  EXPECT_FALSE(list.Append(UID(5)));
  EXPECT_TRUE(list.IsEmpty());
  IDataBase db("doc");
  EXPECT_TRUE(list.Append(UIDRef(&db, UID(5))));
  EXPECT_EQ(list.GetDataBase(), &db);
  IDataBase other("other");
  EXPECT_FALSE(list.Append(UIDRef(&other, UID(6))));
  EXPECT_EQ(list.Length(), 1);
  EXPECT_EQ(list.GetRef(1), kInvalidUIDRef);
}

TEST_F(ObjectModelTest, PreDirtyMarksTheObjectAndItsDatabase) {
  RegisterTestClasses();
  IDataBase db("doc");
  UID uid = db.NewUID(kThingBoss);
  InterfacePtr<ICounter> counter(UIDRef(&db, uid), kCounterIID);
  EXPECT_FALSE(db.IsModified());
  counter->Set(4);
  EXPECT_TRUE(db.IsModified());
  EXPECT_TRUE(db.GetBoss(uid)->IsDirty());
  db.ClearModified();
  EXPECT_FALSE(db.GetBoss(uid)->IsDirty());
}

TEST_F(ObjectModelTest, ReleasingTooOftenIsReportedNotIgnored) {
  RegisterTestClasses();
  IDataBase db("doc");
  UID uid = db.NewUID(kThingBoss);
  ICounter* counter = static_cast<ICounter*>(db.Instantiate(uid, kCounterIID));
  counter->Release();
  counter->Release();
  auto failures = host::TakeFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("released more often"), std::string::npos);
}

TEST_F(ObjectModelTest, HeldReferenceIsCounted) {
  RegisterTestClasses();
  ICounter* counter = static_cast<ICounter*>(CreateObject(kThingBoss, kCounterIID));
  EXPECT_EQ(host::HeldReferences(), 1);
  counter->Release();
  EXPECT_EQ(host::HeldReferences(), 0);
}

TEST_F(ObjectModelTest, SessionCarriesWorkspaceAndActiveContext) {
  ISession* session = GetExecutionContextSession();
  ASSERT_NE(session, nullptr);
  InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
  ASSERT_TRUE(workspace);
  EXPECT_EQ(GetDataBase(workspace), host::SessionDataBase());
  EXPECT_TRUE(InterfacePtr<ISubject>(workspace, kSubjectIID));
  ASSERT_NE(session->GetActiveContext(), nullptr);
  EXPECT_EQ(session->GetActiveContext()->GetContextDocument(), nullptr);
}

TEST_F(ObjectModelTest, DatabaseOutlivingItsSessionMakesNothingMore) {
  RegisterTestClasses();
  IDataBase db("doc");
  UID uid = db.NewUID(kThingBoss);
  host::EndSession();
  EXPECT_EQ(db.NewUID(kThingBoss), kInvalidUID);
  EXPECT_EQ(db.Instantiate(uid, kCounterIID), nullptr);  // nothing can be built any more
  host::StartSession();
}

TEST_F(ObjectModelTest, ClassOfAnInterface) {
  RegisterTestClasses();
  InterfacePtr<ILabel> label(static_cast<ILabel*>(CreateObject(kBigThingBoss, kLabelIID)));
  EXPECT_EQ(GetClass(label), kBigThingBoss);
  EXPECT_EQ(GetClass(nullptr), kInvalidClass);
}

// An object made when asked for has its UID and class from the start, a boss only while it is
// held (one for all its holders), and goes with the last reference; once it holds something of its
// own (a changed persistent implementation) it stays with its state as the database's other
// objects do, until deleted.
TEST_F(ObjectModelTest, AnObjectMadeWhenAskedIsThereWhileHeldAndStaysOnceItChanges) {
  RegisterTestClasses();
  Census::Built() = Census::Destroyed() = 0;
  const int32 before = host::LiveObjectCount();
  IDataBase db("doc");
  const UID plain = db.NewUID(kThingBoss);
  const UID asked = db.NewUIDMadeWhenAsked(kBigThingBoss);
  const UID last = db.NewUID(kThingBoss);
  ASSERT_NE(asked, kInvalidUID);
  EXPECT_EQ(db.NewUIDMadeWhenAsked(ClassID(0x9999)), kInvalidUID);  // an unknown class
  EXPECT_EQ(asked.Get(), plain.Get() + 1);
  EXPECT_EQ(last.Get(), asked.Get() + 1);
  EXPECT_TRUE(db.IsValidUID(asked));
  EXPECT_EQ(db.GetClass(asked), kBigThingBoss);
  EXPECT_EQ(db.GetUIDs(), (std::vector<UID>{plain, asked, last}));
  EXPECT_EQ(db.GetBoss(asked), nullptr);
  EXPECT_EQ(host::LiveObjectCount(), before + 2);
  {
    InterfacePtr<ILabel> label(UIDRef(&db, asked), kLabelIID);
    ASSERT_TRUE(label);
    InterfacePtr<ICounter> counter(UIDRef(&db, asked), kCounterIID);
    ASSERT_TRUE(counter);
    EXPECT_EQ(host::BossOf(label), host::BossOf(counter));  // one object for all its holders
    EXPECT_EQ(db.GetBoss(asked), host::BossOf(label));
    EXPECT_EQ(GetUIDRef(label), UIDRef(&db, asked));
    EXPECT_EQ(host::LiveObjectCount(), before + 3);
  }
  EXPECT_EQ(db.GetBoss(asked), nullptr);
  EXPECT_EQ(host::LiveObjectCount(), before + 2);
  EXPECT_EQ(Census::Destroyed(), Census::Built());
  EXPECT_TRUE(db.IsValidUID(asked));
  // Asked for an interface its class lacks: nothing, and nothing stays.
  EXPECT_EQ(db.Instantiate(asked, kTestObserverIID), nullptr);
  EXPECT_EQ(db.GetBoss(asked), nullptr);
  EXPECT_EQ(host::LiveObjectCount(), before + 2);

  EXPECT_FALSE(db.IsModified());
  InterfacePtr<ICounter>(UIDRef(&db, asked), kCounterIID)->Set(5);
  EXPECT_TRUE(db.IsModified());
  ASSERT_NE(db.GetBoss(asked), nullptr);
  EXPECT_EQ(InterfacePtr<ICounter>(UIDRef(&db, asked), kCounterIID)->Get(), 5);
  EXPECT_EQ(host::LiveObjectCount(), before + 3);

  db.DeleteUID(asked);
  EXPECT_FALSE(db.IsValidUID(asked));
  EXPECT_EQ(db.GetClass(asked), kInvalidClass);
  EXPECT_FALSE(InterfacePtr<ICounter>(UIDRef(&db, asked), kCounterIID));
  EXPECT_EQ(db.GetUIDs(), (std::vector<UID>{plain, last}));
  EXPECT_EQ(host::LiveObjectCount(), before + 2);
}

// What an object made when asked for holds of its own keeps it: an interface removed from it and
// an observer attached to its subject last past every reference. Held past its deletion and past
// its database, it lives on until released, and its going then touches neither.
TEST_F(ObjectModelTest, AnObjectMadeWhenAskedKeepsWhatItHoldsAndOutlivesItsDatabaseWhileHeld) {
  RegisterTestClasses();
  const int32 before = host::LiveObjectCount();
  InterfacePtr<ICounter> pastDatabase;
  {
    IDataBase db("doc");
    const UID removed = db.NewUIDMadeWhenAsked(kThingBoss);
    host::RemoveInterface(UIDRef(&db, removed), kCounterIID);
    EXPECT_FALSE(InterfacePtr<ICounter>(UIDRef(&db, removed), kCounterIID));
    EXPECT_NE(db.GetBoss(removed), nullptr);

    const UID observed = db.NewUIDMadeWhenAsked(kObservedThingBoss);
    {
      InterfacePtr<ISubject> subject(UIDRef(&db, observed), kSubjectIID);
      InterfacePtr<IObserver> observer(subject, kTestObserverIID);
      subject->AttachObserver(ISubject::kRegularAttachment, observer, kCounterProtocol, kTestObserverIID);
    }
    EXPECT_NE(db.GetBoss(observed), nullptr);
    TestObserver::Heard().clear();
    InterfacePtr<ISubject>(UIDRef(&db, observed), kSubjectIID)->ModelChange(ClassID(0x55), kCounterProtocol);
    EXPECT_EQ(TestObserver::Heard(), (std::vector<std::string>{"update 0x55 on 7001"}));

    // Its observer attached to another object's subject keeps it too.
    const UID watching = db.NewUIDMadeWhenAsked(kObservedThingBoss);
    const UID watched = db.NewUID(kObservedThingBoss);
    {
      InterfacePtr<ISubject> subject(UIDRef(&db, watched), kSubjectIID);
      InterfacePtr<IObserver> observer(UIDRef(&db, watching), kTestObserverIID);
      subject->AttachObserver(ISubject::kRegularAttachment, observer, kCounterProtocol, kTestObserverIID);
    }
    EXPECT_NE(db.GetBoss(watching), nullptr);
    TestObserver::Heard().clear();
    InterfacePtr<ISubject>(UIDRef(&db, watched), kSubjectIID)->ModelChange(ClassID(0x56), kCounterProtocol);
    EXPECT_EQ(TestObserver::Heard(), (std::vector<std::string>{"update 0x56 on 7001"}));

    const UID deleted = db.NewUIDMadeWhenAsked(kThingBoss);
    InterfacePtr<ICounter> held(UIDRef(&db, deleted), kCounterIID);
    ASSERT_TRUE(held);
    db.DeleteUID(deleted);
    EXPECT_FALSE(db.IsValidUID(deleted));
    EXPECT_FALSE(InterfacePtr<ICounter>(UIDRef(&db, deleted), kCounterIID));  // no second object
    EXPECT_EQ(held->Get(), 0);  // still usable
    held.reset();

    const UID outliving = db.NewUIDMadeWhenAsked(kThingBoss);
    pastDatabase.reset(static_cast<ICounter*>(db.Instantiate(outliving, kCounterIID)));
    ASSERT_TRUE(pastDatabase);
  }
  EXPECT_EQ(host::LiveObjectCount(), before + 1);
  EXPECT_EQ(pastDatabase->Get(), 0);
  pastDatabase.reset();
  EXPECT_EQ(host::LiveObjectCount(), before);
}
