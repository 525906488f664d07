// ovrin360 press: presses a button of the render camera's Ovrin tag or of the render effect, as
// the attribute view would, and saves the scene when the press changed it.
#include "attribute_view.h"
#include "c4d_basedocument.h"
#include "c4d_baselist.h"
#include "c4d_tagdata.h"
#include "commands.h"
#include "plugin_session.h"
#include "quoted.h"
#include "resources.h"
#include "scene/scene_file.h"
#include "scene_setup.h"

#include <cstdio>

namespace app {

namespace {

// Errors count as bad input by default; callers pass exitRenderFailed when the host or the plug-in
// failed.
std::optional<CliError> failure(std::string message, int code = exitBadInput) {
    return CliError{std::move(message), code};
}

// The scene as it would be saved.
std::optional<CliError> sceneText(BaseDocument* doc, std::string& text) {
    // The document is evaluated before it is written, so the text holds the values that evaluation
    // leaves.
    doc->ExecutePasses(nullptr, true, true, true, EXECUTIONFLAGS_NONE);
    std::string why;
    if (!host::WriteScene(doc, text, why))
        return failure(why, exitRenderFailed);
    return std::nullopt;
}

} // namespace

std::optional<CliError> PressCommand(const std::string& scene, const std::string& key,
                                     const std::string& output, const CommonOptions& common) {
    // key splits at its first dot, so "tag.reset" gives where "tag" and name "reset". A key
    // without a dot leaves both parts empty and fails below.
    const size_t dot = key.find('.');
    const std::string where = dot == std::string::npos ? "" : key.substr(0, dot);
    const std::string name = dot == std::string::npos ? "" : key.substr(dot + 1);
    if ((where != "tag" && where != "vp") || name.empty())
        return failure("press: " + host::Quoted(key) + " is not tag.KEY or vp.KEY");
    // The output folder is checked before the scene is opened, so a bad path fails before any
    // loading.
    if (auto bad = CheckOutputFolder(output))
        return bad;
    const std::string what = "press " + host::Quoted(key);
    OpenedView opened;
    if (auto bad = OpenAttributeView(scene, where, common, what, opened))
        return bad;
    BaseDocument* doc = opened.doc.get();
    std::string why;
    const ViewEntry* button = opened.view.Find(name, why);
    if (!button)
        return failure(what + ": " + why);
    // Only a button that is shown and not greyed out can be pressed, matching what the attribute
    // view would allow.
    if (button->entry->dtype != DTYPE_BUTTON)
        return failure(what + ": not a button (a " +
                       std::string(host::DescriptionTypeName(button->entry->dtype)) +
                       " parameter)");
    if (!button->shown)
        return failure(what + ": the button is not shown in these settings");
    if (button->greyed)
        return failure(what + ": the button is greyed out in these settings");

    // The scene is written to text before and after the press. Identical texts mean the press
    // changed nothing that would be saved, and then the file is not written.
    std::string before, after;
    if (auto bad = sceneText(doc, before))
        return bad;
    DescriptionCommand command;
    command.id = button->entry->id;
    // The press goes to the node that owns the button, as MSG_DESCRIPTION_COMMAND carrying the
    // button's id, and a false reply is reported as a render failure.
    if (!opened.node->Message(MSG_DESCRIPTION_COMMAND, &command))
        return failure(what + ": the button did not work", exitRenderFailed);
    if (auto bad = sceneText(doc, after))
        return bad;
    if (after == before) {
        std::fprintf(stderr, "the scene did not change: %s not written\n", output.c_str());
        return std::nullopt;
    }
    if (!host::SaveSceneFile(doc, output, why))
        return failure(why, exitRenderFailed);
    std::fprintf(stderr, "wrote %s\n", output.c_str());
    return std::nullopt;
}

} // namespace app
