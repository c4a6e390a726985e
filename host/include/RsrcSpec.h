// Names one resource of a plug-in's resource file: locale, plug-in, type and id. The dialog
// manager makes dialogs from view resources (type kViewRsrcType, "VIEW").
#pragma once

#include "HostTypes.h"
#include "IDTypes.h"
#include "IPMUnknown.h"
#include "WLocaleSetting.h"

#pragma GCC visibility push(default)

using RsrcID = int32;
using RsrcType = uint32;
constexpr RsrcType kViewRsrcType = 0x56494557;  // 'VIEW'

class RsrcSpec {
 public:
  RsrcSpec(const PMLocaleId& locale, PluginID plugin, RsrcType type, RsrcID id, bool16 initiallyVisible = kTrue)
      : fLocale(locale), fPlugin(plugin), fType(type), fID(id), fVisible(initiallyVisible) {}
  const PMLocaleId& GetLocale() const { return fLocale; }
  PluginID GetPluginID() const { return fPlugin; }
  RsrcType GetType() const { return fType; }
  RsrcID GetID() const { return fID; }
  bool16 IsInitiallyVisible() const { return fVisible; }

 private:
  PMLocaleId fLocale;
  PluginID fPlugin;
  RsrcType fType;
  RsrcID fID;
  bool16 fVisible;
};

class IDataBase;

// Makes the widgets of a view resource (type kViewRsrcType) as a loose view that no panel holds
// yet and answers the interface of its root widget, with a reference (null when there is no such
// view). Give it to a panel with IPanelControlData::AddWidget. The database is not used: views
// live with the session.
IPMUnknown* CreateObject(IDataBase* db, const RsrcSpec& rsrc, PMIID interfaceID);

#pragma GCC visibility pop
