// The extension browser's commands: content-merge items and folders made inside a "Content merge
// folder", deleting, loading (a task runs on the server with the other panels' selections; a
// content-merge item is placed), saving a linked frame's text back, pasting, moving and inserting
// a pattern, master script or content-merge item as a text variable.
#pragma once

#include "PMString.h"

void CreateContentMergeItem();
void CreateContentMergeFolder();
// Deletes the selected item after the rights, the lock and the user's answer; a reply the server
// leaves empty shows the error alert "kDeleteItemFailedStringKey".
void DeleteExtensionItem();
// Inserts "PTR:", "SCR:" or "MRG:" and the item id as a text variable at the text cursor, for a
// pattern, master script or content merge node (kinds as the server spells them, case and all).
void InsertExtensionVariable();
// "Task": runs it; "ContentMerge": places its text (exact kinds).
void LoadExtensionItem();
// Sends the selected task with the selected ids of five panels and shows the server's reply as
// it is, untranslated.
void RunTaskOnSelectedItem();
void SaveExtensionItem();
// Pastes the cut or copied item below the selected one; nothing is sent while nothing is cut or
// copied. True when the server answered other than 0.
bool PasteExtensionItem();
void MoveExtensionItemUpDown(bool up);
void MoveExtensionItemFirstLast(bool first);
