// MTConnectionsNodeID: the node id of one row of the settings dialog's web-host list: the entry's
// host text and its number (0 for the root; entry i of the list, counting from 0, is number i + 1).
// Two node ids name the same row exactly when their numbers are equal; a number is only valid
// until the list is rebuilt.
#pragma once

#include "NodeID.h"
#include "PMString.h"
#include "plugin_frame/FolionetID.h"

class MTConnectionsNodeID : public NodeIDClass {
 public:
  MTConnectionsNodeID(const PMString& hostText, int32 number) : fHostText(hostText), fNumber(number) {}
  ~MTConnectionsNodeID() override = default;

  NodeType GetNodeType() const override { return kMTConnectionsNodeType; }
  // By number only.
  int32 Compare(const NodeIDClass* other) const override;
  NodeIDClass* Clone() const override { return new MTConnectionsNodeID(fHostText, fNumber); }
  // Only the host text is streamed; the number is not.
  void Read(IPMStream* stream) override;
  void Write(IPMStream* stream) const override;

  // The row as the host names it in its descriptions: 'web host <number> "<text>"', or
  // "web host list" for the root.
  PMString GetDescription() const override;

  const PMString& GetHostText() const { return fHostText; }
  int32 GetNumber() const { return fNumber; }

 private:
  PMString fHostText;
  int32 fNumber;
};

// A new node id with the text and number, handed over inside a host NodeID.
NodeID_rv MakeConnectionsNodeID(const PMString& hostText, int32 number);
