#include "dialogs/MTConnectionsNodeID.h"

#include "IPMStream.h"

int32 MTConnectionsNodeID::Compare(const NodeIDClass* other) const {
  const int32 theirs = static_cast<const MTConnectionsNodeID*>(other)->fNumber;
  if (fNumber < theirs) return -1;
  return fNumber == theirs ? 0 : 1;
}

void MTConnectionsNodeID::Read(IPMStream* stream) {
  if (stream) fHostText.ReadWrite(stream);
}

void MTConnectionsNodeID::Write(IPMStream* stream) const {
  if (!stream) return;
  PMString text = fHostText;
  text.ReadWrite(stream);
}

PMString MTConnectionsNodeID::GetDescription() const {
  PMString description("web host list", kFalse);
  if (fNumber == 0) return description;
  description = PMString("web host ", kFalse);
  description.AppendNumber(fNumber);
  description.Append(PMString(" \"", kFalse));
  description.Append(fHostText);
  description.Append(PMString("\"", kFalse));
  return description;
}

NodeID_rv MakeConnectionsNodeID(const PMString& hostText, int32 number) {
  return NodeID(new MTConnectionsNodeID(hostText, number));
}
