// Check-out and check-in of the server item selected in the main panel's project tree (its id in
// the option "SelectedItemID"): the server call, the owner label of the main panel and the lock
// state of the item's linked page.
#pragma once

#include <vector>

#include "IDTypes.h"
#include "PMString.h"
#include "UIDRef.h"

class ServiceClient;

// Both commands first need a front document of the session's server (or of none yet, which it
// then is claimed for, ClaimDocumentForSessionOrAlert): without one the warning
// "kOpenMasterFirstStringKey", with another server's the warning
// "kDocumentOfAnotherServerStringKey", and false, with nothing sent. With no item selected nothing
// is asked or shown and the answer is false. An item the server refuses and no longer knows
// (another session deleted it) is reported with "kInvalidMasterSnippetReference" instead of the
// refusal, and its node leaves the project tree.

// Checks the item out. Granted: the linked page is unlocked at 100 %, the information alert
// "kItemSuccesfullyCheckedOut" is shown and the owner label shows the owner (nothing after the
// blank when the server names none; ShowOwnerOfItem); the answer is true. Refused or failed: the information
// alert "kItemCouldNotBeCheckedOut", nothing else changes, false.
bool16 CheckOutSelectedPageItem();
// Checks the item in. Accepted: the information alert "kItemSuccesfullyCheckedIn", the owner label
// (the nobody text when the server names no owner; ShowOwnerOfItem) and the linked page locked at
// 40 %, true.
// Refused or failed: the information alert "kItemCouldNotBeCheckedIn", the page left as it is (its
// edits were not saved), false.
bool16 CheckInSelectedPageItem();

// The main panel's owner label for the item, from the server's answer (OwnedByLabel). A question
// that went unanswered is no answer: the label is emptied and why is told (AlertCallFailed).
void ShowOwnerOfItem(ServiceClient* client, const PMString& itemId, bool16 nobodyWhenEmpty);

// ---- Check-outs left behind ---------------------------------------------------------------------
// Neither log off nor closing a document checks pages in; these tell the user which pages stay
// checked out before either goes ahead.

// A page of a document that the session's user holds checked out on the server.
struct CheckedOutPage {
  PMString id;
  PMString name;  // the page's display name on the server; its id when the server gives none
};

// The pages of the document linked to server pages (each id once, in page order) that the server
// reports checked out to the session's user. None while nobody is logged in and for a document
// whose ids are not of the session's server (DocumentIsOfSessionServer): another server's, or of
// a server it does not tell.
std::vector<CheckedOutPage> CheckedOutPagesOf(const UIDRef& document);

// CheckedOutPagesOf for a question the user answers next: when a question about a page went
// unanswered, a page held may be missing from the answer, so its cause is told first.
std::vector<CheckedOutPage> CheckedOutPagesTellingFailures(const UIDRef& document);

// The checked-out pages of every open document, in the host's document order, each named
// "<page> (<document>)", or "<page> (<document>, changes not saved)" when the document holds
// changes not saved (IDocument::IsModified). A question about a page that went unanswered is told
// by its cause first, as CheckedOutPagesTellingFailures does.
std::vector<PMString> DescribeCheckedOutPagesOfOpenDocuments();

// Before a document closes: when it holds changes not saved and pages checked out to the user, a
// question names the pages and offers to check them in ("Check in", or "Keep checked out", the
// default). Checking in sends CheckInPageItem for each; pages the server refuses are named in the
// error "kPagesNotCheckedInStringKey". The document closes either way; nothing is asked for a
// document without changes or without checked-out pages.
void OfferCheckInBeforeClose(const UIDRef& document);
