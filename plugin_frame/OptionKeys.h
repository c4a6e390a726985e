// The keys of the plug-in's option store (MTOptions, read and written through the facade). Values
// are strings: flags "true" / "false", numbers in decimal text, lists joined by "|".
#pragma once

// The session: its user (logged in while not empty), password, server base URL, the server's
// host text (names its cache folder), the root of the download cache and the content language.
constexpr char kUsernameOptionKey[] = "Username";
constexpr char kPasswordOptionKey[] = "Password";
constexpr char kURLOptionKey[] = "URL";
constexpr char kServerHostOptionKey[] = "ServerHost";
constexpr char kProjectFolderOptionKey[] = "ProjectFolder";
constexpr char kLanguageIndexOptionKey[] = "LanguageIndex";
// Fetch high-resolution images when building content.
constexpr char kUseHighResOptionKey[] = "UseHighRes";
// The tree node selected before a panel command, its kind, and the project of the open document.
constexpr char kSelectedItemIDOptionKey[] = "SelectedItemID";
constexpr char kSelectedMasterOptionKey[] = "SelectedMaster";
constexpr char kProjectItemIDOptionKey[] = "ProjectItemID";
// The command came from the library browser, or from the work box.
constexpr char kFromLibraryBrowserOptionKey[] = "fromLibraryBrowser";
constexpr char kFromWorkBoxOptionKey[] = "fromWorkBox";
// The node being dragged (emptied after a drop) and the flavor of an extension-browser drag.
constexpr char kDragItemIdOptionKey[] = "dragItemId";
constexpr char kDragSrcFlavorOptionKey[] = "dragSrcFlavor";
// Copy and paste of the library and extension browsers: "copy" or "cut", and the item.
constexpr char kCpCommandOptionKey[] = "cpCommand";
constexpr char kCpItemIDOptionKey[] = "cpItemID";
// Kept by the session and read by nobody.
constexpr char kCpIDOptionKey[] = "cpID";
constexpr char kPrevIVItemIdOptionKey[] = "PrevIVItemId";
constexpr char kPrevIVPanelOptionKey[] = "PrevIVPanel";
// The image viewer clears itself when next shown.
constexpr char kClearMediaPanelOptionKey[] = "ClearMediaPanel";
// The cookies of the last log in, each "name|value|path|domain|" followed by ",".
constexpr char kCookiesCollectionOptionKey[] = "CookiesCollection";
// The workflow commands of the work-box item, joined by "|".
constexpr char kWorkflowCommandsOptionKey[] = "WorkflowCommands";
