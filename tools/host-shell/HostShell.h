// The host shell: loads the plug-in library, registers it, starts its services and then plays a
// user from a script of verbs, printing what a user would see.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/PlugInResources.h"

class IControlView;
class IPMUnknown;
class IPlugIn;

namespace host {
class PlugInLibrary;
}

class HostShell {
 public:
  // Output goes to out; the file root holds the host's application-local files. The shell signs
  // its own messages with its program's name.
  HostShell(std::ostream& out, std::string fileRoot, std::string name = "host-shell");
  ~HostShell();

  // Starts a session, loads the plug-in and runs its start-up services. False (with a message
  // printed) when the plug-in cannot be loaded.
  bool Start(const std::string& pluginPath);
  // The same for a plug-in linked into the program (a demo that plays the host and calls the
  // plug-in's functions itself): registered with the resource file given.
  bool StartLinked(IPlugIn* plugIn, const std::string& resourceFile);
  // A verb of the program that runs the shell: a line that is the name, or the name followed by
  // a blank and arguments, runs the function with the arguments ("" for none). It prints what it
  // shows on Out() and answers false for a malformed line, which stops the script.
  using Verb = std::function<bool(const std::string& arguments)>;
  void AddVerb(const std::string& name, Verb verb);
  std::ostream& Out() { return fOut; }
  // The folder that holds the host's application-local files.
  const std::string& FileRoot() const { return fFileRoot; }
  // Runs the verbs of the script, one per line ("#" starts a comment line). False at the first
  // verb the shell does not know, or when the script cannot be read. A script that runs to its
  // end with failed steps (FailedSteps) ends with a line saying how many.
  bool RunScript(const std::string& scriptPath);
  // The steps run so far that failed: the step showed an error alert, the host reported a failure
  // (an unanswered question, an action that is no menu item ...), or the verb could not do what it
  // names (no such panel, tree, row, dialog or document; a verb of the program that calls
  // StepFailed). Warnings and information alerts are answers of the plug-in, not failures.
  size_t FailedSteps() const { return fFailedSteps; }
  // Marks the step being run as failed.
  void StepFailed() { fStepFailed = true; }
  // Prints the line (a line feed is added) and marks the step as failed.
  void Failed(const std::string& line);
  // Runs one verb line and prints what the user saw; false when the verb is unknown or malformed.
  bool Run(const std::string& line);
  // The widget a word of a verb names, by its name (plugin_frame/WidgetIds.def) or its number. False for
  // a word that is neither; for a name the table lacks, the verb's error says so.
  bool WidgetWord(const std::string& word, uint32* id);
  // The verb line as the shell prints it: a log-in's password is never shown.
  static std::string Echoed(const std::string& line);
  // Shuts the plug-in's services down (when the script did not), ends the session and unloads
  // the plug-in.
  void Stop();

 private:
  // Runs the verb of a line Run has echoed.
  bool RunVerb(const std::string& line);
  void ShowRegistrations();
  void ShowOptions();
  void ShowMenu();
  void ShowConfig();
  void ShutDown();
  // User-interface verbs; each prints what the user sees afterwards. False for a malformed verb.
  bool Answer(const std::string& rest);
  bool ShowPanel(const std::string& rest);
  bool PressButton(const std::string& rest);
  bool SelectTreeRow(const std::string& rest);
  bool OpenDialog(const std::string& rest);
  bool ShowTree(const std::string& rest);
  bool SelectTreeNode(const std::string& rest);
  bool RightClickTreeNode(const std::string& rest);
  // drag <panel> <tree> <row text> at <x> <y>: drags a tree row onto the front layout and drops it.
  bool DragTreeNode(const std::string& rest);
  // drag <panel> <tree> <row text> onto <panel> <tree> <row text>: drags a tree row onto another
  // tree's row and drops it.
  bool DragTreeNodeOntoRow(const std::string& rest);
  // select item <name>: makes the front document's page item of that "Name" tag (or, when none has
  // it, of that server id) the layout's selection.
  bool SelectPageItem(const std::string& rest);
  // drop selection <panel> <tree> <row text>: drags the layout's selection onto a tree row and
  // drops it.
  bool DropSelectionOnRow(const std::string& rest);
  // login <server> <user> <password>: chooses the log-in action and answers its dialog.
  bool LogIn(const std::string& rest);
  // logoff: chooses the log-off action and answers its question with Yes.
  void LogOff();
  std::string LayoutConfigFile() const;
  void PrintWidgetTree(const IPMUnknown* widget);
  // The rows of the tree, one a line, indented by level: expander ("+" collapsed, "-" expanded),
  // the row's texts as shown and its icon.
  void PrintTreeRows(IControlView* tree);
  // A dialog by the name of its view's root widget with the view's number beside it
  // ("LogInDialog (0xFA)"); the number alone for a view without a name.
  std::string DialogNamed(uint32 view) const;
  // An action by its name as the menu shows it, with its number beside it ("\"Log Off\"
  // (0x149707)"); the number alone for an action without a name.
  std::string ActionNamed(uint32 action) const;
  // A text of the host's with the dialogs, actions and widgets it names by number named.
  std::string HostTextNamed(const std::string& text) const;

 public:
  // Prints what the user saw since the last call: alerts and dialogs of the journal (each verb
  // does at its end; a verb of the program calls it where what the user saw comes before its
  // own lines), then clears the journal of them.
  void PrintSeen();
  // A path with the file root replaced by "<root>", so that output does not depend on it.
  std::string Shown(const std::string& path) const;
  // "show documents": every open document as host::DescribeDocument pictures it.
  void ShowDocuments();
  // "show book <file>": a book file's pagination and its documents in book order.
  bool ShowBookFile(const std::string& path);

 private:
  // The host session under the shell's file root, with an empty journal: what Start and
  // StartLinked do before the plug-in is registered.
  void BeginSession();
  // What Start and StartLinked share once the plug-in is registered.
  void Started(IPlugIn* plugIn);

  std::ostream& fOut;
  std::string fFileRoot;
  std::unique_ptr<host::PlugInLibrary> fLibrary;
  host::PlugInResources fResources;
  std::vector<std::pair<std::string, Verb>> fVerbs;
  // Why the verb being run could not be read, when it says more than "malformed".
  std::string fVerbError;
  size_t fFailedSteps = 0;
  bool fStepFailed = false;
  std::string fName;
  bool fStarted = false;
  bool fShutDown = false;
};

// Makes the program's standard output go out a whole line at a time, also into a file or a pipe,
// so that a shell ended by a signal (Ctrl-C) leaves no line cut in two. Called before anything is
// written.
void WriteStandardOutputByLines();

