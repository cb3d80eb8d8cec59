/*
 * Checks how objects and components are destroyed, looked up and re-parented in the world that
 * WorldFixture builds. A test requests a change, steps the world with Frames, then reads Handles,
 * which turn to none once their target is gone, where a raw pointer would dangle. Recorder
 * components write their callbacks to the fixture's log, so order can be compared as well.
 */
#include <gtest/gtest.h>

#include "WorldFixture.hpp"

namespace eng::test {
namespace {

// Empty on purpose: lookups by type can only find it where a test added it.
class Marker : public Component {};

TEST(Lifetime, HandlesReadNoneOnlyAfterTheEndOfTheFrame) {
  WorldFixture f;
  auto& log = f.log;
  Object* o = f.world->CreateObject("a");
  Object* child = f.world->CreateObject("child", &o->transform());
  Handle<Object> h = o;
  Handle<Recorder> rc = child->AddComponent<Recorder>(&log, "c");
  f.Frames(1);
  // Drops the start-up callbacks so the comparison below holds only the last frame.
  log.clear();

  Destroy(o);
  EXPECT_TRUE(h);  // deferred: still there for the rest of this frame
  EXPECT_TRUE(o->IsDestroying());
  f.Frames(1);
  EXPECT_FALSE(h);
  EXPECT_EQ(h, nullptr);
  EXPECT_FALSE(rc);
  // Only the parent was destroyed, yet the child's component runs one more full frame, then gets
  // OnDisable before OnDestroy.
  EXPECT_EQ(log, (std::vector<std::string>{"c:FixedUpdate", "c:Update", "c:LateUpdate", "c:OnDisable", "c:OnDestroy"}));
  EXPECT_EQ(f.world->Find("a"), nullptr);
}

TEST(Lifetime, DestroyAfterADelayAndOfOneComponent) {
  WorldFixture f;
  Object* o = f.world->CreateObject("a");
  Handle<Object> h = o;
  Handle<Marker> m = o->AddComponent<Marker>();
  Destroy(m.Get());
  f.Frames(1);
  EXPECT_FALSE(m);
  EXPECT_TRUE(h);
  EXPECT_EQ(o->GetComponent<Marker>(), nullptr);

  Destroy(o, 0.5f);
  f.Frames(29);  // 29/60 s < 0.5 s
  EXPECT_TRUE(h);
  // 31/60 s is about 0.517 s, just past the delay.
  f.Frames(2);
  EXPECT_FALSE(h);
}

TEST(Lifetime, DestroyImmediateAndDoubleDestroyAreSafe) {
  WorldFixture f;
  Object* o = f.world->CreateObject("a");
  Handle<Object> h = o;
  Destroy(o);
  Destroy(o);
  DestroyImmediate(o);
  EXPECT_FALSE(h);
  Destroy(h.Get());  // none: ignored
  f.Frames(2);
}

TEST(Lifetime, LookupsOnSelfChildrenParentsAndAcrossTheScene) {
  WorldFixture f;
  Object* root = f.world->CreateObject("root");
  Object* mid = f.world->CreateObject("mid", &root->transform());
  Object* leaf = f.world->CreateObject("leaf", &mid->transform());
  leaf->SetTag("Player");
  auto* m = leaf->AddComponent<Marker>();
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), m);
  EXPECT_EQ(leaf->GetComponentInParent<Marker>(), m);
  EXPECT_EQ(f.world->FindObjectOfType<Marker>(), m);
  EXPECT_EQ(f.world->FindWithTag("Player"), leaf);
  EXPECT_EQ(f.world->Find("root/mid/leaf"), leaf);
  EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
  // The leaf's own flag is untouched; an inactive ancestor is enough to hide it from lookups that
  // do not ask for inactive objects.
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), m);
  EXPECT_EQ(f.world->FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(f.world->FindObjectOfType<Marker>(true), m);
  EXPECT_EQ(f.world->FindWithTag("Player"), nullptr);
}

TEST(Lifetime, SetParentKeepsOrResetsTheWorldPose) {
  WorldFixture f;
  Object* p = f.world->CreateObject("p");
  p->transform().SetPosition({10, 0, 0});
  p->transform().SetRotation(Quaternion::Euler(0, 0, 90));
  p->transform().SetLocalScale({2, 2, 2});
  Object* c = f.world->CreateObject("c");
  c->transform().SetPosition({10, 2, 0});
  c->transform().SetParent(&p->transform(), true);
  EXPECT_EQ(c->transform().position(), Vector3(10, 2, 0));
  // The offset (0, 2, 0) turned back by 90 degrees is (2, 0, 0), and halved by the parent's scale
  // (1, 0, 0).
  EXPECT_EQ(c->transform().localPosition(), Vector3(1, 0, 0));
  EXPECT_EQ(p->transform().InverseTransformPoint(p->transform().TransformPoint({3, 4, 5})), Vector3(3, 4, 5));

  Object* d = f.world->CreateObject("d");
  d->transform().SetLocalPosition({1, 0, 0});
  d->transform().SetParent(&p->transform(), false);
  EXPECT_EQ(d->transform().localPosition(), Vector3(1, 0, 0));
  // The same sum forwards: (1, 0, 0) doubled, turned to (0, 2, 0), then moved by (10, 0, 0).
  EXPECT_EQ(d->transform().position(), Vector3(10, 2, 0));
  // A cycle is refused.
  p->transform().SetParent(&d->transform());
  EXPECT_EQ(p->transform().parent(), nullptr);
  // c was attached first and holds index 0.
  EXPECT_EQ(d->transform().GetSiblingIndex(), 1);
  d->transform().SetAsFirstSibling();
  EXPECT_EQ(p->transform().GetChild(0), &d->transform());
}

}  // namespace
}  // namespace eng::test
