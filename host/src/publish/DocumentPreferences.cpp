// The workspace preferences of a document that the publishing run sets: page shuffling, text
// preferences and the watermark. Views over the document's model.
#include "../document/DocCommands.h"
#include "../document/DocImpl.h"
#include "../document/DocModel.h"
#include "Command.h"
#include "ErrorUtils.h"
#include "HostIds.h"
#include "IDocumentPreferences.h"
#include "host/ObjectModel.h"

namespace host {
namespace {

using doc::DocImpl;
using doc::Model;

// Exposes preferences stored in a document's model through interfaces on its workspace, and
// changes the watermark by a command. The preference objects keep no values of their own: their
// setters write a model field and then call Touch, and their getters fall back to a default when
// there is no model. For the watermark, the caller first puts a record into the command's data
// interface and the workspace into its item list; running the command copies the record into the
// model, where the preference interface reads it.
constexpr ImplementationID kPageShufflePrefsImpl{64020};
constexpr ImplementationID kTextPreferencesImpl{64021};
constexpr ImplementationID kWatermarkPrefsImpl{64023};
constexpr ImplementationID kWatermarkCmdDataImpl{64024};
constexpr ImplementationID kWatermarkCmdImpl{64025};

class PageShufflePrefsImpl : public DocImpl<IPageShufflePrefs> {
 public:
  using DocImpl::DocImpl;
  void SetAllowShuffle(bool16 allow) override {
    if (Model* m = M()) {
      m->allowShuffle = allow != kFalse;
      m->Touch();
    }
  }
  // Without a model, shuffling counts as allowed.
  bool16 GetAllowShuffle() const override { return !M() || M()->allowShuffle ? kTrue : kFalse; }
};

class TextPreferencesImpl : public DocImpl<ITextPreferences> {
 public:
  using DocImpl::DocImpl;
  void SetSuperscriptPosition(PMReal value) override { Set(&Model::superscriptPosition, value); }
  void SetSuperscriptSize(PMReal value) override { Set(&Model::superscriptSize, value); }
  void SetSubscriptPosition(PMReal value) override { Set(&Model::subscriptPosition, value); }
  void SetSubscriptSize(PMReal value) override { Set(&Model::subscriptSize, value); }
  PMReal GetSuperscriptPosition() const override { return Get(&Model::superscriptPosition); }
  PMReal GetSuperscriptSize() const override { return Get(&Model::superscriptSize); }
  PMReal GetSubscriptPosition() const override { return Get(&Model::subscriptPosition); }
  PMReal GetSubscriptSize() const override { return Get(&Model::subscriptSize); }

 private:
  // The member pointer names the model field, so the four setters share one null check and one
  // Touch. Without a model the value is dropped.
  void Set(double Model::*field, PMReal value) {
    if (Model* m = M()) {
      m->*field = value;
      m->Touch();
    }
  }
  // Without a model each of the four values reads as 0.
  PMReal Get(double Model::*field) const { return M() ? M()->*field : 0.0; }
};

// Read only: the watermark is changed through WatermarkCmd. Without a model the result is a
// default-constructed record.
class WatermarkPrefsImpl : public DocImpl<IWatermarkPrefs> {
 public:
  using DocImpl::DocImpl;
  WatermarkRecord GetWatermark() const override { return M() ? M()->watermark : WatermarkRecord(); }
};

// Carries the record from the caller to WatermarkCmd::Do, so it must be set before the command
// runs.
class WatermarkCmdDataImpl : public CPMUnknown<IWatermarkCmdData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(const WatermarkRecord& record) override { fRecord = record; }
  WatermarkRecord Get() const override { return fRecord; }

 private:
  WatermarkRecord fRecord;
};

// Sets the record on the workspace of its item list.
class WatermarkCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IWatermarkCmdData* data = doc::DataOf<IWatermarkCmdData>(this, kWatermarkCmdDataIID);
    Model* m = doc::ModelOf(GetItemList()->GetDataBase());
    // The list must hold exactly one item, the workspace of the very model found through the
    // list's database. The length is tested before At(0) is read, and a refusal comes before the
    // model is changed.
    if (!data || !m || GetItemList()->Length() != 1 || GetItemList()->At(0) != m->workspace) return doc::Fail();
    m->watermark = data->Get();
    m->Touch();
  }
};

}  // namespace

void RegisterDocumentPreferenceImplementations(ObjectModel& model) {
  RegisterHostImpl<PageShufflePrefsImpl>(model, kPageShufflePrefsImpl);
  RegisterHostImpl<TextPreferencesImpl>(model, kTextPreferencesImpl);
  RegisterHostImpl<WatermarkPrefsImpl>(model, kWatermarkPrefsImpl);
  RegisterHostImpl<WatermarkCmdDataImpl>(model, kWatermarkCmdDataImpl);
  RegisterHostImpl<WatermarkCmd>(model, kWatermarkCmdImpl);
  // These interfaces are added to the document workspace's class, while the command below gets a
  // class of its own.
  model.AddInterfaces(kDocWorkspaceBoss,
                      {{kPageShufflePrefsIID, kPageShufflePrefsImpl}, {kTextPreferencesIID, kTextPreferencesImpl},
                       {kWatermarkPrefsIID, kWatermarkPrefsImpl}});
  // The command and its data share one class, which lets Do reach the data from the command
  // itself.
  model.DefineClass({kWatermarkCmdBoss, kInvalidClass,
                     {{kCommandIID, kWatermarkCmdImpl}, {kWatermarkCmdDataIID, kWatermarkCmdDataImpl}}});
}

}  // namespace host
