// Importing image files and placing them into graphic frames through commands: the data of the
// import command (29444), of the place command (29459) and of the import-and-place command that
// makes a new frame (29458), and the frame-type query of page items (90625).
#pragma once

#include "IPMUnknown.h"
#include "K2Vector.h"
#include "PMPoint.h"
#include "PMString.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

class IDataBase;

// What to import: the database that receives the imported item, the file's URI ("file://" and
// the path), the user-interface setting and three further options (recorded, not acted on), and
// a target UID (kInvalidUID: none). On the import command and the import-and-place command.
class IImportResourceCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 29447 };  // kImportResourceCmdDataIID
  virtual void Set(IDataBase* db, const PMString& uri, int32 uiFlags, bool16 option1, bool16 option2,
                   bool16 option3, UID target = kInvalidUID) = 0;
  virtual IDataBase* GetDataBase() const = 0;
  virtual PMString GetURI() const = 0;
  virtual int32 GetUIFlags() const = 0;
  virtual bool16 GetOption(int32 index) const = 0;  // 0, 1, 2
  virtual UID GetTarget() const = 0;
};

// Where to place an imported item: the database, the graphic frame and the item, and a flag
// (recorded, not acted on). On the place command.
class IPlaceGraphicCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 29450 };  // kPlaceGraphicCmdDataIID
  virtual void Set(IDataBase* db, UID frame, UID item, bool16 flag) = 0;
  virtual IDataBase* GetDataBase() const = 0;
  virtual UID GetFrame() const = 0;
  virtual UID GetItem() const = 0;
  virtual bool16 GetFlag() const = 0;
};

// The new frame of the import-and-place command: its parent (a spread layer or another page item
// with a hierarchy), two corner points in the parent's coordinates and a frame setting (recorded).
class INewFrameCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 11266 };  // kNewFrameCmdDataIID
  virtual void Set(const UIDRef& parent, const K2Vector<PMPoint>& points, int32 setting) = 0;
  virtual UIDRef GetParent() const = 0;
  virtual K2Vector<PMPoint> GetPoints() const = 0;
  virtual int32 GetSetting() const = 0;
};

// What kind of frame a page item is.
class IFrameType : public IPMUnknown {
 public:
  enum { kDefaultIID = 90625 };  // kFrameTypeIID
  enum Type : int32 {
    kNotAFrame = 0,          // a plain shape, group or image
    kGraphicFrameWithContent = 1,
    kEmptyGraphicFrame = 2,
    kTextFrame = 3,
  };
  virtual Type GetFrameType() const = 0;
};

#pragma GCC visibility pop
