// The host stand-in library. Its parts live in the files beside this one.
namespace host {
const char* LibraryName() { return "host stand-in"; }
}  // namespace host
