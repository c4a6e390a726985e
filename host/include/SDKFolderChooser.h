// The folder chooser: asks the user for a folder. The stand-in asks the scripted user (question
// "folder"; the answer is the folder's path, or "cancel") and adds a journal entry (kind dialog,
// "folder chooser", the title as given).
#pragma once

#include "IDFile.h"
#include "PMString.h"

#pragma GCC visibility push(default)

class SDKFolderChooser {
 public:
  void SetTitle(const PMString& title) { fTitle = title; }
  // Shows the chooser and waits for the user.
  void ShowDialog();
  bool16 IsChosen() const { return fChosen ? kTrue : kFalse; }
  IDFile GetIDFile() const { return fFolder; }
  PMString GetPath() const { return fFolder.GetPath(); }

 private:
  PMString fTitle;
  IDFile fFolder;
  bool fChosen = false;
};

#pragma GCC visibility pop
