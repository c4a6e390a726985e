// Keys of the tags the plug-in reads and writes on documents, pages and page items: the server
// id of the item, the server field a frame shows, and on a document the server its ids are of
// (the server's cache folder name, as the option "ServerHost" holds it) and the master it was
// opened from (the server id of the master document or file).
#pragma once

constexpr char kServerIdTagKey[] = "QuorvaneID";
constexpr char kFieldNameTagKey[] = "QuorvaneFieldname";
constexpr char kServerHostTagKey[] = "QuorvaneServer";
constexpr char kMasterIdTagKey[] = "QuorvaneMasterID";
