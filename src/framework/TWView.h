#pragma once
// The SDK layer's own small view system for full-screen views above the game: a view root (TWRoot<T>) creates
// views from packaged templates by their class name ("UIViews/" + name), stacks them by sorting order, can queue
// views so that one of a queue shows at a time, and reports each change of its view count; a view (TWView<T>)
// reports its status to its opener. T is the concrete class itself. Main thread only.
//
// A view class names itself: `static constexpr const char* kClassName = "WebAdapterView";`.
//
// Sections: 1. Status and interfaces  2. TWView<T>  3. TWRoot<T>  4. RewardUIRoot

#include "framework/GameLogger.h"
#include "framework/ports/UIRootEventsPort.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Template.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

// ---- 1. Status and interfaces -------------------------------------------------------------------------------------

enum class ViewStatus { ShowSuccess = 0, ShowFailed = 1, BusinessCompleted = 2, Destroy = 3 };
using OnViewStatusChanged = std::function<void(ViewStatus status)>;

class iRoot;

class iView {
public:
    virtual ~iView() = default;
    virtual unsigned int SerialId() const = 0;
    virtual int Depth() const = 0;
    virtual bool Activity() const = 0;
    virtual plat::GameObject* Context() const = 0;
    virtual iRoot* Root() const = 0;
    virtual bool Cache() const = 0;
    virtual void SetDepth(int depth) = 0;
    virtual void Close() = 0;
    virtual void Init(iRoot* root, unsigned int serialId, OnViewStatusChanged onViewStatusChanged) = 0;
};

class iRoot {
public:
    virtual ~iRoot() = default;
    virtual int ChildrenCount() const = 0;
    virtual plat::GameObject* Context() const = 0;
    virtual void RemoveView(iView* view) = 0;
};

// A queued view request.
struct QueueViewInfo {
    std::string name;
    unsigned int serialId = 0;
    OnViewStatusChanged onViewStatusChanged;
    std::function<void(iView*)> onDidShow;
    // Takes the view class's component from a new copy (the queue holds views of several classes).
    std::function<iView*(plat::GameObject*)> take;
};

// ---- 2. TWView<T> -------------------------------------------------------------------------------------------------

template <class T> class TWView : public plat::Behaviour, public iView {
public:
    // Authored on the template: keep the template loaded after the view closes; fit into the safe area.
    bool m_cache = false;
    bool m_safeRender = false;
    // An editor-only aid; no effect here.
    bool m_simulateInEditor = false;

    unsigned int SerialId() const override { return m_serialId; }
    int Depth() const override { return m_depth; }
    bool Activity() const override { return !IsDestroyRequested() && gameObject() != nullptr; }
    plat::GameObject* Context() const override { return gameObject(); }
    iRoot* Root() const override { return m_root; }
    bool Cache() const override { return m_cache; }
    // The order lives on the canvas; Depth keeps its default.
    void SetDepth(int depth) override {
        if (m_canvas) m_canvas->SetSortingOrder(depth);
    }
    // Reports Destroy, then asks the root to remove the view.
    void Close() override {
        Report(ViewStatus::Destroy);
        if (m_root) m_root->RemoveView(this);
    }
    void Init(iRoot* root, unsigned int serialId, OnViewStatusChanged onViewStatusChanged) override {
        m_root = root;
        m_serialId = serialId;
        m_onViewStatusChanged = std::move(onViewStatusChanged);
        m_canvas = plat::Ref<plat::Canvas>(GetComponent<plat::Canvas>());
        gameObject()->SetName(T::kClassName);
        if (root && root->Context()) transform()->SetParent(root->Context()->transform(), false);
        ApplySafeArea();
        Report(ViewStatus::ShowSuccess);
    }

    // Runs `completedAction` after `duration` seconds of game time (or real time), on this view.
    void InvokeDelay(float duration, std::function<void()> completedAction) {
        StartCoroutine(Delay(duration, std::move(completedAction)));
    }
    plat::Routine Delay(float duration, std::function<void()> action) {
        co_await plat::WaitForSeconds(duration);
        if (action) action();
    }
    plat::Routine DelayRealtime(float duration, std::function<void()> action) {
        co_await plat::WaitForSecondsRealtime(duration);
        if (action) action();
    }

    void ApplySafeArea() {
        if (m_safeRender) plat::AnchorToSafeArea(gameObject());
    }

protected:
    void Report(ViewStatus status) {
        if (m_onViewStatusChanged) m_onViewStatusChanged(status);
    }

    OnViewStatusChanged m_onViewStatusChanged;
    int m_depth = 0;
    plat::Ref<plat::Canvas> m_canvas;
    iRoot* m_root = nullptr;
    unsigned int m_serialId = 0;
};

// ---- 3. TWRoot<T> -------------------------------------------------------------------------------------------------

template <class T> class TWRoot : public plat::Behaviour, public iRoot {
public:
    // Authored on the root: the sorting order below all its views.
    int m_baseSortOrder = 0;

    int ChildrenCount() const override { return static_cast<int>(m_views.size()); }
    plat::GameObject* Context() const override { return gameObject(); }

    static std::string GetPath(const std::string& typeName) { return "UIViews/" + typeName; }
    // The template, remembered (also when the load gives nothing).
    std::shared_ptr<plat::Template> Load(const std::string& path) {
        const auto it = m_prefabs.find(path);
        if (it != m_prefabs.end()) return it->second;
        auto prefab = plat::Resources::Load<plat::Template>(path);
        m_prefabs.emplace(path, prefab);
        return prefab;
    }
    bool IsRemembered(const std::string& path) const { return m_prefabs.count(path) != 0; }

    // Creates V now, whatever else is open; null (reported) when its template or component is missing.
    template <class V> V* AddView(OnViewStatusChanged onViewStatusChanged) {
        plat::GameObject* obj = Instantiate(V::kClassName);
        V* view = obj ? obj->GetComponent<V>() : nullptr;
        if (view == nullptr) {
            ReportMissing(V::kClassName, obj);
            return nullptr;
        }
        ++m_serial;
        m_views.push_back(view);
        view->Init(this, m_serial, std::move(onViewStatusChanged));
        view->SetDepth(m_baseSortOrder + ChildrenCount());
        RaiseUpdate();
        return view;
    }

    // Queues V; it shows at once only when the queue was empty.
    template <class V>
    void AddQueueView(std::function<void(iView*)> onDidShow, OnViewStatusChanged onViewStatusChanged) {
        ++m_serial;
        m_queue.push_back(QueueViewInfo{V::kClassName, m_serial, std::move(onViewStatusChanged), std::move(onDidShow),
                                        [](plat::GameObject* obj) -> iView* { return obj->GetComponent<V>(); }});
        if (m_queue.size() == 1) ShowQueueFront();
    }

    void RemoveView(iView* view) override {
        const auto it = std::find(m_views.begin(), m_views.end(), view);
        if (it == m_views.end()) return; // closed twice: already gone
        m_views.erase(it);
        plat::GameObject* obj = view->Context();
        if (!view->Cache() && obj != nullptr) m_prefabs.erase(GetPath(obj->name()));
        const auto entry = std::find_if(m_queue.begin(), m_queue.end(),
                                        [&](const QueueViewInfo& q) { return q.serialId == view->SerialId(); });
        if (entry != m_queue.end()) {
            m_queue.erase(entry);
            if (!m_queue.empty()) ShowQueueFront();
        }
        RaiseUpdate();
        plat::Destroy(obj);
        plat::Resources::UnloadUnusedAssets();
    }

    const std::vector<QueueViewInfo>& queue() const { return m_queue; }
    unsigned int lastSerial() const { return m_serial; }

protected:
    std::vector<iView*> m_views;
    std::map<std::string, std::shared_ptr<plat::Template>> m_prefabs;
    std::vector<QueueViewInfo> m_queue;
    unsigned int m_serial = 0;

private:
    plat::GameObject* Instantiate(const std::string& className) {
        auto prefab = Load(GetPath(className));
        return prefab ? prefab->Instantiate() : nullptr;
    }
    void ReportMissing(const std::string& className, plat::GameObject* obj) {
        GameLogger::LogError("TWRoot cannot show " + GetPath(className) +
                             (obj ? ": the template has no such view" : ": no such template"));
        if (obj) plat::Destroy(obj);
    }
    // Shows the first queued entry; an entry whose view cannot be made is reported and dropped, so the ones
    // behind it still show.
    void ShowQueueFront() {
        while (!m_queue.empty()) {
            // A copy: the callbacks below may queue more views.
            const QueueViewInfo front = m_queue.front();
            plat::GameObject* obj = Instantiate(front.name);
            iView* view = obj ? front.take(obj) : nullptr;
            if (view == nullptr) {
                ReportMissing(front.name, obj);
                m_queue.erase(m_queue.begin());
                continue;
            }
            m_views.push_back(view);
            view->Init(this, front.serialId, front.onViewStatusChanged);
            view->SetDepth(m_baseSortOrder + ChildrenCount());
            if (front.onDidShow) front.onDidShow(view);
            RaiseUpdate();
            return;
        }
    }
    void RaiseUpdate() {
        if (auto* port = UIRootEvents::Get()) port->OnUIRootUpdate(gameObject()->name(), ChildrenCount());
    }
};

// ---- 4. RewardUIRoot ----------------------------------------------------------------------------------------------

// The root of the SDK's reward views; Instance is set when the component comes to life.
class RewardUIRoot final : public TWRoot<RewardUIRoot> {
public:
    static RewardUIRoot* Instance() { return s_instance.Get(); }
    void Awake() override { s_instance = plat::Ref<RewardUIRoot>(this); }

private:
    static inline plat::Ref<RewardUIRoot> s_instance;
};

} // namespace game
