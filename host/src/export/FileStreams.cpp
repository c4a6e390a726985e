// Streams that write files, for the exports that write through a stream (the SWF export, the
// JPEG snapshots). Values go in the memory stream's form: the stream encodes each one and writes
// its bytes.
#include <cstdio>
#include <string>

#include "IPMStream.h"
#include "PMString.h"
#include "StreamUtil.h"
#include "WideString.h"
#include "Renderer.h"

namespace {

class FileWriteStream final : public IPMStream {
 public:
  explicit FileWriteStream(std::string path) : fPath(std::move(path)) {}
  ~FileWriteStream() override { Close(); }
  FileWriteStream(const FileWriteStream&) = delete;
  FileWriteStream& operator=(const FileWriteStream&) = delete;

  // Creates (or empties) the file; false when it cannot.
  bool Open() {
    if (!fFile && !fFailed) fFile = std::fopen(fPath.c_str(), "wb");
    if (!fFile) fFailed = true;
    return fFile != nullptr;
  }

  bool16 IsReading() const override { return kFalse; }
  bool16 IsWriting() const override { return kTrue; }
  void XferByte(uint8& value) override { Encoded([&](host::MemoryStream& s) { s.XferByte(value); }); }
  void XferInt16(int16& value) override { Encoded([&](host::MemoryStream& s) { s.XferInt16(value); }); }
  void XferInt32(int32& value) override { Encoded([&](host::MemoryStream& s) { s.XferInt32(value); }); }
  void XferBool(bool16& value) override { Encoded([&](host::MemoryStream& s) { s.XferBool(value); }); }
  void XferPMString(PMString& text) override { Encoded([&](host::MemoryStream& s) { s.XferPMString(text); }); }
  void XferWideString(WideString& text) override { Encoded([&](host::MemoryStream& s) { s.XferWideString(text); }); }
  bool16 HasFailed() const override { return fFailed ? kTrue : kFalse; }

  int32 WriteBytes(const uint8* buffer, int32 count) override {
    if (!buffer || count <= 0 || !Open()) return 0;
    if (std::fwrite(buffer, 1, static_cast<size_t>(count), fFile) != static_cast<size_t>(count)) fFailed = true;
    fWritten = true;
    return fFailed ? 0 : count;
  }
  bool16 Flush() override {
    if (fFile && std::fflush(fFile) != 0) fFailed = true;
    if (fWritten && !fFailed && !fNoted) host::exporting::NoteFileWritten(fPath);
    fNoted = fNoted || (fWritten && !fFailed);
    return fFailed ? kFalse : kTrue;
  }

 private:
  template <class F>
  void Encoded(F xfer) {
    host::MemoryStream encoder;
    xfer(encoder);
    WriteBytes(encoder.Bytes().data(), static_cast<int32>(encoder.Bytes().size()));
  }
  // A file written whole is journaled once, at its first flush or here.
  void Close() {
    if (fFile && std::fclose(fFile) != 0) fFailed = true;
    fFile = nullptr;
    if (fWritten && !fFailed && !fNoted) host::exporting::NoteFileWritten(fPath);
  }

  std::string fPath;
  std::FILE* fFile = nullptr;
  bool fFailed = false;
  bool fWritten = false;  // bytes went to the file
  bool fNoted = false;    // the journal has the file
};

}  // namespace

namespace StreamUtil {

IPMStream* CreateFileStreamWrite(const IDFile& file, int32, uint32, uint32) {
  if (file.IsEmpty()) return nullptr;
  auto* stream = new FileWriteStream(file.GetSysPath());
  if (stream->Open()) return stream;
  delete stream;
  return nullptr;
}

IPMStream* CreateFileStreamWriteLazy(const IDFile& file, int32, uint32, uint32) {
  return file.IsEmpty() ? nullptr : new FileWriteStream(file.GetSysPath());
}

}  // namespace StreamUtil
