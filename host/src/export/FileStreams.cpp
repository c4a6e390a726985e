// Streams that write files, for the exports that write through a stream (the SWF export, the
// JPEG snapshots). Values go in the memory stream's form: the stream encodes each one and writes
// its bytes. The file is written whole or not at all (files::OutputFile): the bytes go to a
// temporary name in its folder, which takes the file's name at the flush, so that an export that
// fails part way (a full disk) leaves no part of a file and the file of that name as it was.
#include <cstdio>
#include <optional>
#include <string>

#include "IPMStream.h"
#include "PMString.h"
#include "StreamUtil.h"
#include "WideString.h"
#include "../files/OutputFile.h"
#include "Renderer.h"

namespace {

// The writers hand over whole images or files in one block at a time: a buffer the size of a
// block of the disk joins the encoded values.
constexpr size_t kStreamBufferSize = 64 * 1024;

class FileWriteStream final : public IPMStream {
 public:
  explicit FileWriteStream(std::string path) : fPath(std::move(path)) {}
  FileWriteStream(const FileWriteStream&) = delete;
  FileWriteStream& operator=(const FileWriteStream&) = delete;

  // Opens the file the bytes go to (under its temporary name); false when it cannot.
  bool Open() {
    if (!fFile && !fFailed && !fCommitted) {
      fFile.emplace(fPath, kStreamBufferSize);
      if (!fFile->File()) Failed(fFile->Reason());
    }
    return !fFailed && !fCommitted;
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
    if (!buffer || count <= 0) return 0;
    if (fCommitted) {
      Failed("written after the file was complete");
      return 0;
    }
    if (!Open()) return 0;
    if (std::fwrite(buffer, 1, static_cast<size_t>(count), fFile->File()) != static_cast<size_t>(count))
      Failed(fFile->Reason().empty() ? std::string("cannot write") : fFile->Reason());
    return fFailed ? 0 : count;
  }
  // Puts the file under its name, whole; what a failed stream wrote goes.
  bool16 Flush() override {
    if (fFailed) return kFalse;
    if (!fFile || fCommitted) return kTrue;  // nothing written, or the file is complete already
    if (!fFile->Commit()) {
      Failed(fFile->Reason());
      return kFalse;
    }
    fCommitted = true;
    host::exporting::NoteFileWritten(fPath);
    return kTrue;
  }

  const std::string& Reason() const { return fReason; }

 private:
  template <class F>
  void Encoded(F xfer) {
    host::MemoryStream encoder;
    xfer(encoder);
    WriteBytes(encoder.Bytes().data(), static_cast<int32>(encoder.Bytes().size()));
  }
  void Failed(const std::string& why) {
    if (!fFailed) fReason = why.empty() ? std::string("cannot write") : why;
    fFailed = true;
    if (fFile) fFile->Discard();
  }

  std::string fPath;
  std::optional<host::files::OutputFile> fFile;  // discards what was not committed when it goes
  bool fFailed = false;
  bool fCommitted = false;  // the file is under its name
  std::string fReason;
};

}  // namespace

namespace host::exporting {

std::string WriteStreamFailure(const IPMStream* stream) {
  const auto* file = dynamic_cast<const FileWriteStream*>(stream);
  return file ? file->Reason() : std::string();
}

}  // namespace host::exporting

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
