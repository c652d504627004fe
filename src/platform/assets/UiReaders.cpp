// Template readers of the UI toolkit's components. Property names follow the setters ("sortingOrder",
// "anchorMin"); references to other nodes of the template ("targetGraphic") are resolved once the copy exists.

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/EngineReaders.h"
#include "platform/assets/JsonRead.h"
#include "platform/engine/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeshProUGUI.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace plat {

namespace jr = json_read;

namespace {

// One resolver for the whole process, empty until SetTemplateSpriteResolver installs one. The
// accessor returns a reference, so it serves for both reading and replacing.
std::function<SpritePtr(const std::string&)>& SpriteResolver() {
    static std::function<SpritePtr(const std::string&)> resolver;
    return resolver;
}

void ReadGraphic(Graphic& g, const Json& p) {
    // Seeding with the current colour means that whatever the read leaves untouched is written
    // back as it was.
    Color c = g.color();
    jr::Col(p, "color", c);
    g.SetColor(c);
    if (p.contains("raycastTarget")) g.SetRaycastTarget(p["raycastTarget"].get<bool>());
}

// Shared by both text components. A property that is absent leaves the setting alone. One of the
// wrong type makes get() throw, which BuildNode catches: with "fontSize": "20" the colour and text
// are already applied, but the font and the properties after it are not read.
void ReadText(TextBase& t, const Json& p) {
    ReadGraphic(t, p);
    if (p.contains("text")) t.SetText(p["text"].get<std::string>());
    // get<int> drops a fraction, so 20.7 becomes 20.
    if (p.contains("fontSize")) t.SetFontSize(p["fontSize"].get<int>());
    if (p.contains("font")) t.SetFont(p["font"].get<std::string>());
    // Enums are authored as their numeric values, here and in the readers below. Renumbering
    // FontStyle or TextAnchor would change what existing templates mean.
    if (p.contains("fontStyle")) t.SetFontStyle(static_cast<FontStyle>(p["fontStyle"].get<int>()));
    if (p.contains("alignment")) t.SetAlignment(static_cast<TextAnchor>(p["alignment"].get<int>()));
    if (p.contains("supportRichText")) t.SetSupportRichText(p["supportRichText"].get<bool>());
    if (p.contains("lineSpacing")) t.SetLineSpacing(p["lineSpacing"].get<float>());
}

// Common part of the interactive controls; their readers call it first and then read their own
// properties.
void ReadSelectable(Selectable& s, const Json& p, TemplateContext& ctx) {
    if (p.contains("interactable")) s.SetInteractable(p["interactable"].get<bool>());
    if (p.contains("targetGraphic")) {
        // The target may be a node that has not been built yet, so the reference is copied and
        // looked up after the tree is complete. It has to name a component: a path alone resolves
        // to a GameObject, which is not a Graphic, and the target is then left unset.
        const Json ref = p["targetGraphic"];
        Ref<Selectable> self(&s);
        ctx.Defer([self, ref, &ctx] {
            if (auto* g = dynamic_cast<Graphic*>(ctx.Resolve(ref))) self->SetTargetGraphic(g);
        });
    } else {
        // As a toolkit's editor does: the control's own graphic shows its state.
        s.SetTargetGraphic(s.GetComponent<Graphic>());
    }
}

// Resolves a reference to a node of the copy once it exists and hands the found object, as T, to `set`.
template <class T, class C>
void DeferRef(C& component, const Json& p, const char* key, TemplateContext& ctx, void (*set)(C&, T*)) {
    // An absent key schedules nothing and gives no warning, which makes these references optional.
    if (!p.contains(key)) return;
    const Json ref = p[key];
    Ref<C> self(&component);
    // `key` is captured as a bare pointer and read later for the warning, so callers must pass a
    // string literal or something else that lives as long. `set` is a plain function pointer, so
    // only lambdas without captures fit.
    ctx.Defer([self, ref, set, &ctx, key] {
        Object* found = ctx.Resolve(ref);
        // "content": "List" resolves to a GameObject, fails this cast to RectTransform and is
        // reported; {"path": "List", "component": "RectTransform"} passes. A null `found` gets no
        // second warning because Resolve has already logged it.
        T* typed = dynamic_cast<T*>(found);
        if (found != nullptr && typed == nullptr)
            ctx.Warn(std::string("\"") + key + "\" names an object of another kind");
        if (self && typed) set(*self, typed);
    });
}

// Settings common to the grid and the linear layouts.
void ReadLayoutGroup(LayoutGroup& g, const Json& p) {
    // at() throws when fewer than four numbers are given. The offset is built in full before
    // SetPadding is called, so a short array leaves the padding unchanged, and the layout
    // properties after it are skipped too.
    if (const auto it = p.find("padding"); it != p.end()) {
        // left, right, top, bottom
        g.SetPadding(
            RectOffset{it->at(0).get<int>(), it->at(1).get<int>(), it->at(2).get<int>(), it->at(3).get<int>()});
    }
    if (p.contains("childAlignment")) g.SetChildAlignment(static_cast<TextAnchor>(p["childAlignment"].get<int>()));
}

// Horizontal and vertical groups take the same properties, so one function serves both. "spacing"
// is a single number here, unlike the pair a grid takes.
void ReadLinearLayout(HorizontalOrVerticalLayoutGroup& g, const Json& p) {
    ReadLayoutGroup(g, p);
    if (p.contains("spacing")) g.SetSpacing(p["spacing"].get<float>());
    if (p.contains("childForceExpandWidth")) g.SetChildForceExpandWidth(p["childForceExpandWidth"].get<bool>());
    if (p.contains("childForceExpandHeight")) g.SetChildForceExpandHeight(p["childForceExpandHeight"].get<bool>());
    if (p.contains("childControlWidth")) g.SetChildControlWidth(p["childControlWidth"].get<bool>());
    if (p.contains("childControlHeight")) g.SetChildControlHeight(p["childControlHeight"].get<bool>());
    if (p.contains("reverseArrangement")) g.SetReverseArrangement(p["reverseArrangement"].get<bool>());
}

} // namespace

// Takes effect for copies made afterwards: names are resolved while a template is being
// instantiated, and images already built are not revisited. Passing an empty function removes the
// resolver.
void SetTemplateSpriteResolver(std::function<SpritePtr(const std::string&)> resolver) {
    SpriteResolver() = std::move(resolver);
}

// Gives null without logging when no resolver is installed; the Image reader tests for that case
// itself so that it can warn.
SpritePtr ResolveTemplateSprite(const std::string& name) {
    return SpriteResolver() ? SpriteResolver()(name) : nullptr;
}

// Runs once, from the registry's first lookup, after the transform and engine readers. The names
// given here are what templates write as "type" and also as "component" in a reference, so
// renaming one breaks existing templates. Unless a reader says otherwise, a property that is
// absent leaves the component's own value in place.
void RegisterUiReaders() {
    ComponentRegistry::Register<RectTransform>("RectTransform", [](RectTransform& r, const Json& p, TemplateContext&) {
        // Each value starts as the component's current one, so a node that gives only "pivot" has
        // its other settings written back unchanged.
        Vector2 anchorMin = r.anchorMin(), anchorMax = r.anchorMax(), pivot = r.pivot(), size = r.sizeDelta(),
                position = r.anchoredPosition();
        Vector3 euler = r.localEulerAngles(), scale = r.localScale();
        jr::Vec2(p, "anchorMin", anchorMin);
        jr::Vec2(p, "anchorMax", anchorMax);
        jr::Vec2(p, "pivot", pivot);
        jr::Vec2(p, "sizeDelta", size);
        jr::Vec2(p, "anchoredPosition", position);
        jr::Vec3(p, "localEulerAngles", euler);
        jr::Vec3(p, "localScale", scale);
        // Anchors and pivot go in before size and position, so the authored size and position have
        // the last word even if an earlier setter shifts them.
        r.SetAnchors(anchorMin, anchorMax);
        r.SetPivot(pivot);
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(position);
        r.SetLocalEulerAngles(euler);
        r.SetLocalScale(scale);
    });
    ComponentRegistry::Register<Canvas>("Canvas", [](Canvas& c, const Json& p, TemplateContext&) {
        if (p.contains("renderMode")) c.SetRenderMode(static_cast<RenderMode>(p["renderMode"].get<int>()));
        if (p.contains("sortingOrder")) c.SetSortingOrder(p["sortingOrder"].get<int>());
        if (p.contains("overrideSorting")) c.SetOverrideSorting(p["overrideSorting"].get<bool>());
        if (p.contains("sortingLayerName")) c.SetSortingLayerName(p["sortingLayerName"].get<std::string>());
    });
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, const Json& p, TemplateContext&) {
        if (p.contains("alpha")) g.SetAlpha(p["alpha"].get<float>());
        if (p.contains("interactable")) g.SetInteractable(p["interactable"].get<bool>());
        if (p.contains("blocksRaycasts")) g.SetBlocksRaycasts(p["blocksRaycasts"].get<bool>());
        if (p.contains("ignoreParentGroups")) g.SetIgnoreParentGroups(p["ignoreParentGroups"].get<bool>());
    });
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler", [](CanvasScaler& s, const Json& p, TemplateContext&) {
        if (p.contains("uiScaleMode")) s.SetUiScaleMode(static_cast<ScaleMode>(p["uiScaleMode"].get<int>()));
        if (p.contains("scaleFactor")) s.SetScaleFactor(p["scaleFactor"].get<float>());
        // Read as a pair through the seeded value, so it is set even when the key is absent, with
        // the resolution the scaler already had.
        Vector2 reference = s.referenceResolution();
        jr::Vec2(p, "referenceResolution", reference);
        s.SetReferenceResolution(reference);
        if (p.contains("matchWidthOrHeight")) s.SetMatchWidthOrHeight(p["matchWidthOrHeight"].get<float>());
        if (p.contains("referencePixelsPerUnit")) {
            s.SetReferencePixelsPerUnit(p["referencePixelsPerUnit"].get<float>());
        }
    });
    ComponentRegistry::Register<GraphicRaycaster>(
        "GraphicRaycaster", [](GraphicRaycaster& g, const Json& p, TemplateContext&) {
            if (p.contains("ignoreReversedGraphics")) {
                g.SetIgnoreReversedGraphics(p["ignoreReversedGraphics"].get<bool>());
            }
        });
    ComponentRegistry::Register<Image>("Image", [](Image& i, const Json& p, TemplateContext& ctx) {
        ReadGraphic(i, p);
        // "type" names the component kind, so the image kind is "imageType".
        if (p.contains("imageType")) i.SetType(static_cast<Image::Type>(p["imageType"].get<int>()));
        if (p.contains("fillMethod")) i.SetFillMethod(static_cast<Image::FillMethod>(p["fillMethod"].get<int>()));
        // Follows fillMethod, so the authored origin stands whatever SetFillMethod does to it. It
        // remains a plain int, while the image type and fill method are cast to enums.
        if (p.contains("fillOrigin")) i.SetFillOrigin(p["fillOrigin"].get<int>());
        if (p.contains("fillAmount")) i.SetFillAmount(p["fillAmount"].get<float>());
        if (p.contains("fillClockwise")) i.SetFillClockwise(p["fillClockwise"].get<bool>());
        if (p.contains("preserveAspect")) i.SetPreserveAspect(p["preserveAspect"].get<bool>());
        if (p.contains("pixelsPerUnitMultiplier")) {
            i.SetPixelsPerUnitMultiplier(p["pixelsPerUnitMultiplier"].get<float>());
        }
        // Resolved at once rather than deferred, because a sprite comes from the resolver and not
        // from the copy's nodes. Whatever the resolver returns is handed to SetSprite, null
        // included.
        if (p.contains("sprite")) {
            const std::string name = p["sprite"].get<std::string>();
            if (SpriteResolver()) {
                i.SetSprite(SpriteResolver()(name));
            } else {
                // Logged for each image that names a sprite, unlike unknown component types, which
                // are logged once per copy.
                ctx.Warn("sprite '" + name + "' not resolved: no sprite source installed");
            }
        }
    });
    ComponentRegistry::Register<RawImage>("RawImage", [](RawImage& r, const Json& p, TemplateContext&) {
        ReadGraphic(r, p);
        // The texture is kept as a name and does not go through the sprite resolver; its size is
        // authored separately in "textureSize".
        if (p.contains("texture")) r.SetTexture(p["texture"].get<std::string>());
        Vector2 size = r.textureSize();
        jr::Vec2(p, "textureSize", size);
        r.SetTextureSize(size);
    });
    ComponentRegistry::Register<Text>("Text", [](Text& t, const Json& p, TemplateContext&) { ReadText(t, p); });
    // Takes the same properties as Text, so switching a node between the two needs only a
    // different "type".
    ComponentRegistry::Register<TextMeshProUGUI>(
        "TextMeshProUGUI", [](TextMeshProUGUI& t, const Json& p, TemplateContext&) { ReadText(t, p); });
    ComponentRegistry::Register<Button>(
        "Button", [](Button& b, const Json& p, TemplateContext& ctx) { ReadSelectable(b, p, ctx); });
    ComponentRegistry::Register<Toggle>("Toggle", [](Toggle& t, const Json& p, TemplateContext& ctx) {
        ReadSelectable(t, p, ctx);
        // The state is set during the build, before the deferred graphic and group are attached,
        // so both are linked to a toggle that already has its authored state. The variant without
        // notification is used because loading a template is not a user's change.
        if (p.contains("isOn")) t.SetIsOnWithoutNotify(p["isOn"].get<bool>());
        DeferRef<Graphic, Toggle>(t, p, "graphic", ctx, [](Toggle& self, Graphic* g) { self.SetGraphic(g); });
        DeferRef<ToggleGroup, Toggle>(t, p, "group", ctx, [](Toggle& self, ToggleGroup* g) { self.SetGroup(g); });
    });
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup", [](ToggleGroup& g, const Json& p, TemplateContext&) {
        if (p.contains("allowSwitchOff")) g.SetAllowSwitchOff(p["allowSwitchOff"].get<bool>());
    });
    ComponentRegistry::Register<Slider>("Slider", [](Slider& s, const Json& p, TemplateContext& ctx) {
        ReadSelectable(s, p, ctx);
        // The range and the whole-number rule come before the value. With "minValue": 10,
        // "maxValue": 50 and "value": 30, a setter that fits the value to the range then works
        // with 10 to 50 and not with the slider's previous limits.
        if (p.contains("minValue")) s.SetMinValue(p["minValue"].get<float>());
        if (p.contains("maxValue")) s.SetMaxValue(p["maxValue"].get<float>());
        if (p.contains("wholeNumbers")) s.SetWholeNumbers(p["wholeNumbers"].get<bool>());
        if (p.contains("value")) s.SetValueWithoutNotify(p["value"].get<float>());
        DeferRef<RectTransform, Slider>(s, p, "fillRect", ctx,
                                        [](Slider& self, RectTransform* r) { self.SetFillRect(r); });
    });
    // Limit and content type are set during the build, while the two linked nodes and the text
    // wait for the fixups.
    ComponentRegistry::Register<InputField>("InputField", [](InputField& f, const Json& p, TemplateContext& ctx) {
        ReadSelectable(f, p, ctx);
        if (p.contains("characterLimit")) f.SetCharacterLimit(p["characterLimit"].get<int>());
        if (p.contains("contentType")) {
            f.SetContentType(static_cast<InputField::ContentType>(p["contentType"].get<int>()));
        }
        DeferRef<TextBase, InputField>(f, p, "textComponent", ctx,
                                       [](InputField& self, TextBase* t) { self.SetTextComponent(t); });
        DeferRef<Graphic, InputField>(f, p, "placeholder", ctx,
                                      [](InputField& self, Graphic* g) { self.SetPlaceholder(g); });
        // Deferred although it refers to no node. It is queued after the text component and
        // placeholder, and RunFixups works from the front, so both links are made before the text
        // goes in. The character limit and content type are in force by then as well.
        if (p.contains("text")) {
            const std::string text = p["text"].get<std::string>();
            Ref<InputField> self(&f);
            ctx.Defer([self, text] {
                if (self) self->SetTextWithoutNotify(text);
            });
        }
    });
    // Not a Selectable, so it skips ReadSelectable and has no target graphic. Both references must
    // name a RectTransform component.
    ComponentRegistry::Register<ScrollRect>("ScrollRect", [](ScrollRect& s, const Json& p, TemplateContext& ctx) {
        if (p.contains("horizontal")) s.SetHorizontal(p["horizontal"].get<bool>());
        if (p.contains("vertical")) s.SetVertical(p["vertical"].get<bool>());
        DeferRef<RectTransform, ScrollRect>(s, p, "content", ctx,
                                            [](ScrollRect& self, RectTransform* r) { self.SetContent(r); });
        DeferRef<RectTransform, ScrollRect>(s, p, "viewport", ctx,
                                            [](ScrollRect& self, RectTransform* r) { self.SetViewport(r); });
    });
    ComponentRegistry::Register<GridLayoutGroup>(
        "GridLayoutGroup", [](GridLayoutGroup& g, const Json& p, TemplateContext&) {
            ReadLayoutGroup(g, p);
            // "spacing" is a pair here, horizontal then vertical, as in [8, 4]. A linear layout
            // given that array would throw on reading it as one number.
            Vector2 cell = g.cellSize(), spacing = g.spacing();
            jr::Vec2(p, "cellSize", cell);
            jr::Vec2(p, "spacing", spacing);
            g.SetCellSize(cell);
            g.SetSpacing(spacing);
            if (p.contains("startCorner")) {
                g.SetStartCorner(static_cast<GridLayoutGroup::Corner>(p["startCorner"].get<int>()));
            }
            if (p.contains("startAxis")) {
                g.SetStartAxis(static_cast<GridLayoutGroup::Axis>(p["startAxis"].get<int>()));
            }
            // Constraint and count are independent keys; giving one leaves the other at the
            // component's own value.
            if (p.contains("constraint")) {
                g.SetConstraint(static_cast<GridLayoutGroup::Constraint>(p["constraint"].get<int>()));
            }
            if (p.contains("constraintCount")) {
                g.SetConstraintCount(p["constraintCount"].get<int>());
            }
        });
    // Registered apart from the vertical group only because each type name needs its own component
    // class.
    ComponentRegistry::Register<HorizontalLayoutGroup>(
        "HorizontalLayoutGroup",
        [](HorizontalLayoutGroup& g, const Json& p, TemplateContext&) { ReadLinearLayout(g, p); });
    ComponentRegistry::Register<VerticalLayoutGroup>(
        "VerticalLayoutGroup", [](VerticalLayoutGroup& g, const Json& p, TemplateContext&) { ReadLinearLayout(g, p); });
    // Sizes are applied only when authored, so a missing "minWidth" keeps the element's own
    // default instead of becoming 0.
    ComponentRegistry::Register<LayoutElement>("LayoutElement", [](LayoutElement& e, const Json& p, TemplateContext&) {
        if (p.contains("ignoreLayout")) e.SetIgnoreLayout(p["ignoreLayout"].get<bool>());
        if (p.contains("preferredWidth")) e.SetPreferredWidth(p["preferredWidth"].get<float>());
        if (p.contains("preferredHeight")) e.SetPreferredHeight(p["preferredHeight"].get<float>());
        if (p.contains("minWidth")) e.SetMinWidth(p["minWidth"].get<float>());
        if (p.contains("minHeight")) e.SetMinHeight(p["minHeight"].get<float>());
        if (p.contains("flexibleWidth")) e.SetFlexibleWidth(p["flexibleWidth"].get<float>());
        if (p.contains("flexibleHeight")) e.SetFlexibleHeight(p["flexibleHeight"].get<float>());
    });
    ComponentRegistry::Register<Camera>("Camera", [](Camera& c, const Json& p, TemplateContext&) {
        if (p.contains("orthographic")) c.SetOrthographic(p["orthographic"].get<bool>());
        if (p.contains("orthographicSize")) c.SetOrthographicSize(p["orthographicSize"].get<float>());
        if (p.contains("depth")) c.SetDepth(p["depth"].get<float>());
        // Black fills in whatever the colour read leaves untouched, not the camera's present
        // background. Without the key the setter is not called and the camera keeps its colour.
        Color background = Color::Black();
        jr::Col(p, "backgroundColor", background);
        if (p.contains("backgroundColor")) c.SetBackgroundColor(background);
    });
}

} // namespace plat
