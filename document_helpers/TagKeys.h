// Keys of the tags the plug-in reads and writes on documents, pages and page items: the server
// id of the item, and the server field a frame shows.
#pragma once

constexpr char kServerIdTagKey[] = "QuorvaneID";
constexpr char kFieldNameTagKey[] = "QuorvaneFieldname";
