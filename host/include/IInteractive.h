// Interactive page items: motion presets and the animation of a page item, and form fields
// (buttons and multi-state objects).
#pragma once

#include "IGeometry.h"
#include "IPMUnknown.h"
#include "K2Vector.h"
#include "PMString.h"
#include "UIDList.h"

#pragma GCC visibility push(default)

class IDataBase;

// The longest animation the animation utilities take, in seconds.
constexpr double kMaxAnimationDuration = 100000.0;

// A list of motion presets: names in list order, each preset an object of the list's database.
class IMotionPresetList : public IPMUnknown {
 public:
  enum { kDefaultIID = 40161 };  // kMotionPresetListIID
  virtual int32 GetCount() const = 0;
  virtual PMString GetNthName(int32 position) const = 0;  // "" outside the list
  // The position of the preset of that name (compared exactly); -1 when none has it.
  virtual int32 FindByName(const PMString& name) const = 0;
  virtual UID GetNthPresetUID(int32 position) const = 0;  // kInvalidUID outside the list
  virtual IDataBase* GetDataBase() const = 0;
};

// Motion presets; on the utility boss.
class IMotionPresetUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 132384 };  // kMotionPresetUtilsIID
  // With a reference. Without a database: the application's presets (in the session's
  // database); the stand-in keeps no presets in documents, so a document's database gives null.
  virtual IMotionPresetList* QueryMotionPresetList(IDataBase* db = nullptr) const = 0;
};

// The animation of a page item as the host keeps it.
// One key frame of an animation: the frame it falls on and the value the property takes there.
struct AnimationKeyFrame {
  int32 frame = 0;
  PMReal value = 0;
};

struct AnimationRecord {
  enum Ease : int32 { kNoEase = 0, kEaseIn = 1, kEaseOut = 2, kEaseInOut = 3 };
  enum Mode : int32 { kAnimateFrom = 0, kAnimateTo = 1, kAnimateOffset = 2 };
  PMString preset;  // the name of the preset applied
  PMReal duration = 1.0;  // seconds
  bool16 hideAfterAnimating = kFalse;
  bool16 hideUntilAnimated = kFalse;
  int32 playCount = 1;
  bool16 loop = kFalse;
  int32 ease = kNoEase;
  int32 mode = kAnimateFrom;
  K2Vector<PMPathPoint> motionPath;  // pasteboard coordinates, as given
  // The key frames of the four animated properties, in the order set.
  K2Vector<AnimationKeyFrame> opacityKeyFrames, rotationKeyFrames, xKeyFrames, yKeyFrames;
};

// The animation of page items; on the utility boss. Each setter sets directly and tells the
// item's subject. Applying a preset gives the item a new animation with the settings above; every
// other setter needs an item that has one. A value outside its range (duration 0 to 100000
// seconds, play count 1 and up, ease 0 to 3, mode 0 to 2, path points finite) is refused.
// Refused calls answer kFailure and change nothing.
class IAnimationUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 132403 };  // kAnimationUtilsIID
  // The preset must be one of the list of the database given.
  virtual ErrorCode ApplyMotionPreset(const UIDRef& item, IDataBase* presetDataBase, UID preset) = 0;
  virtual ErrorCode SetDuration(const UIDRef& item, PMReal seconds) = 0;
  virtual ErrorCode SetHideAfterAnimating(const UIDRef& item, bool16 hide) = 0;
  virtual ErrorCode SetHideUntilAnimated(const UIDRef& item, bool16 hide) = 0;
  virtual ErrorCode SetPlayCount(const UIDRef& item, int32 count) = 0;
  virtual ErrorCode SetLoop(const UIDRef& item, bool16 loop) = 0;
  virtual ErrorCode SetEaseType(const UIDRef& item, int32 ease) = 0;
  virtual ErrorCode SetAnimateMode(const UIDRef& item, int32 mode) = 0;
  virtual ErrorCode SetMotionPath(const UIDRef& item, const K2Vector<PMPathPoint>& points) = 0;
  // Replaces the key frames of one property (frames 0 and up, values finite).
  enum KeyFrameProperty : int32 { kOpacityKeyFrames = 0, kRotationKeyFrames = 1, kXKeyFrames = 2, kYKeyFrames = 3 };
  virtual ErrorCode SetKeyFrames(const UIDRef& item, int32 property, const K2Vector<AnimationKeyFrame>& keyFrames) = 0;
  // False when the item has no animation.
  virtual bool16 GetAnimation(const UIDRef& item, AnimationRecord* record) const = 0;
};

// Form fields; on the utility boss.
//
// Converting items into a button (kPushButtonItemBoss) or a multi-state object
// (kMultiStateObjectItemBoss) makes one new page item of that class in the place of the items
// (under their common parent, where the first of them lay) and moves the items into it. A button
// holds the items as its appearance. A multi-state object holds states, each one page item:
// every item converted becomes one state, in list order; a single item converted gives two
// states, the item and a copy of it that the host makes (as a user's conversion of one item
// does). States are named "State 1", "State 2" ... when made.
class IFormFieldUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 83255 };  // kFormFieldUtilsIID
  // Processes one conversion command. The items must be page items of one parent (not text
  // frames' columns or images). converted (when given) gets the new object. kFailure for another
  // class or unfit items; nothing changes then.
  virtual ErrorCode ConvertToFormField(const UIDList& items, ClassID formClass, UIDList* converted) = 0;
  // Moves each item (page items of one document) into the multi-state object as a new last state.
  virtual ErrorCode AddItemsAsStates(const UIDRef& multiStateObject, const UIDList& items) = 0;
  virtual int32 GetStateCount(const UIDRef& multiStateObject) const = 0;  // 0 for anything else
  virtual UIDRef GetNthState(const UIDRef& multiStateObject, int32 index) const = 0;
  virtual PMString GetStateName(const UIDRef& multiStateObject, int32 index) const = 0;
  // Deletes the state with its item; a multi-state object keeps at least one state.
  virtual ErrorCode DeleteState(const UIDRef& multiStateObject, int32 index) = 0;
  virtual ErrorCode RenameState(const UIDRef& multiStateObject, int32 index, const PMString& name) = 0;
};

#pragma GCC visibility pop
