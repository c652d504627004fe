#include "framework/DelayCallMgr.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Ref.h"

namespace game {

namespace {

plat::Ref<DelayCallMgr>& Instance() {
    static plat::Ref<DelayCallMgr> instance;
    return instance;
}

} // namespace

DelayCallMgr* DelayCallMgr::instance() {
    TB_ASSERT_MAIN_THREAD();
    auto& ref = Instance();
    // A manager whose object is marked for destruction is as good as gone: its calls would die with it.
    if (!ref || ref->gameObject()->IsDestroyRequested()) {
        ref = plat::GameObject::Create("DelayCallMgr")->AddComponent<DelayCallMgr>();
    }
    return ref.Get();
}

void DelayCallMgr::Call(float delayTime, std::function<void()> cb) {
    Call(std::string(), delayTime, std::move(cb));
}

void DelayCallMgr::Call(const std::string& tag, float delayTime, std::function<void()> cb) {
    if (!cb) return;
    Launch(tag, Wait(delayTime, std::move(cb)));
}

void DelayCallMgr::Launch(const std::string& tag, plat::Routine routine) {
    if (!tag.empty()) {
        auto it = m_coFuncDic.find(tag);
        if (it != m_coFuncDic.end()) {
            StopCoroutine(it->second);
            m_coFuncDic.erase(it);
        }
    }
    // The routine's first step only arms its wait, so recording after starting changes nothing.
    const plat::RoutineHandle handle = StartCoroutine(std::move(routine));
    if (!tag.empty()) m_coFuncDic[tag] = handle;
}

void DelayCallMgr::Cancel(const std::string& tag) {
    auto it = m_coFuncDic.find(tag);
    if (it == m_coFuncDic.end()) return;
    StopCoroutine(it->second);
    m_coFuncDic.erase(it);
}

void DelayCallMgr::Clear() {
    StopAllCoroutines();
    m_coFuncDic.clear();
}

plat::Routine DelayCallMgr::Wait(float delayTime, std::function<void()> cb) {
    co_await plat::WaitForSeconds(delayTime);
    cb();
}

} // namespace game
