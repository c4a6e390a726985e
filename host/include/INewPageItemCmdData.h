// The data of the new-page-item command (kNewPageItemCmdBoss): which page item to make, where,
// and the points that describe it. The stand-in makes such items only in a drag's scrap
// database (the root item of a data-exchange handler's scrap).
#pragma once

#include "IPMUnknown.h"
#include "K2Vector.h"
#include "PMPoint.h"

#pragma GCC visibility push(default)

class IDataBase;

using PMPointList = K2Vector<PMPoint>;

class INewPageItemCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 11276 };  // kNewPageItemCmdDataIID
  // The new item: of the class, in the database, described by the points (at least two: the
  // first and the last span its box).
  virtual void Set(IDataBase* database, ClassID itemClass, const PMPointList& points) = 0;
  virtual IDataBase* GetDataBase() const = 0;
  virtual ClassID GetItemClass() const = 0;
  virtual const PMPointList& GetPoints() const = 0;
};

#pragma GCC visibility pop
