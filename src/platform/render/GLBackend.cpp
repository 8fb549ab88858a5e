// The OpenGL backend. Written to OpenGL ES 3.0 rules (vertex arrays, instancing, multisampled
// renderbuffers resolved with a blit), so the same code runs on phones and on desktop 3.3 core.
//
// A frame: every camera draws into one multisampled framebuffer object (opaque batches,
// blob shadows, transparent batches, ribbons, billboards), then the UI draws over it; the
// picture is resolved into a plain texture framebuffer that the window blit and screenshots
// both read. Left out: real shadow maps (blob shadows stand in), skinning, mipmapped textures.
#include "platform/render/GLBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace platform {

namespace {

const char* kMeshVS = R"(
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec2 aUV;
layout(location=3) in vec4 aColor;
layout(location=4) in vec4 iM0;
layout(location=5) in vec4 iM1;
layout(location=6) in vec4 iM2;
layout(location=7) in vec4 iM3;
layout(location=8) in vec3 iN0;
layout(location=9) in vec3 iN1;
layout(location=10) in vec3 iN2;
layout(location=11) in vec4 iColor;
uniform mat4 uViewProj;
uniform int uMode;
uniform float uTime;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
out vec2 vUV;
out float vWave;
float Wave(vec2 p, float t) {
  return sin(p.x * 0.23 + t * 1.1) * 0.07 + sin(p.y * 0.31 + t * 0.8) * 0.05
       + sin((p.x + p.y) * 0.55 + t * 1.7) * 0.025;
}
void main() {
  mat4 M = mat4(iM0, iM1, iM2, iM3);
  vec4 w = M * vec4(aPos, 1.0);
  vec3 n = mat3(iN0, iN1, iN2) * aNormal;
  vWave = 0.0;
  if (uMode == 2) {
    float h = Wave(w.xz, uTime);
    float e = 0.5;
    float hx = Wave(w.xz + vec2(e, 0.0), uTime) - h;
    float hz = Wave(w.xz + vec2(0.0, e), uTime) - h;
    w.y += h;
    n = normalize(vec3(-hx / e, 1.0, -hz / e));
    vWave = h;
  }
  vWorld = w.xyz;
  vNormal = n;
  vColor = aColor * iColor;
  vUV = aUV;
  gl_Position = uViewProj * w;
}
)";

// uMode is the number of the batch's shading value, so the branches here depend on that enum's
// values. Mode 1 returns the unlit colour and mode 2 colours the moving surface by wave height.
// Otherwise light wraps round the object: diff is 1 facing the light, 0.45 edge-on and 0 facing
// away. An emission of 1 replaces the lit result with the plain colour.
const char* kMeshFS = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
in vec2 vUV;
in float vWave;
uniform int uMode;
uniform float uTime;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uCamForward;
uniform vec4 uColor2;
uniform float uEmission;
uniform sampler2D uTex;
uniform int uHasTex;
out vec4 fragColor;
void main() {
  vec4 base = vColor;
  if (uHasTex == 1) base *= texture(uTex, vUV);
  vec3 n = normalize(vNormal);
  if (uMode == 1) { fragColor = base; return; }
  if (uMode == 2) {
    vec2 p = vWorld.xz;
    float t = uTime;
    vec3 col = mix(base.rgb, uColor2.rgb, smoothstep(-0.1, 0.13, vWave) * 0.5);
    float s = sin(p.x * 0.62 + sin(p.y * 0.33 + t * 0.6) * 2.2 + t * 0.9)
            * sin(p.y * 0.55 - t * 0.7 + sin(p.x * 0.29 + t * 0.4) * 1.8);
    col = mix(col, vec3(1.0), smoothstep(0.88, 0.95, s) * 0.32);
    float ndl = max(dot(n, -uLightDir), 0.0);
    vec3 r = reflect(uLightDir, n);
    float shine = pow(max(dot(r, -uCamForward), 0.0), 24.0) * 0.22;
    col = col * (0.88 + 0.14 * ndl) + vec3(shine);
    fragColor = vec4(col, base.a);
    return;
  }
  float ndl = dot(n, -uLightDir);
  float diff = clamp(ndl * 0.55 + 0.45, 0.0, 1.0);
  vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
  vec3 lit = base.rgb * (amb + uLightColor * diff * 0.62);
  fragColor = vec4(mix(lit, base.rgb, uEmission), base.a);
}
)";

// The corners span -1 to 1, so the factor 0.5 makes iSize the full edge length: size 2 with aspect
// (1, 1) reaches one unit each way. Rotation is in degrees and applied after the scale is still
// uniform, then the quad lies in the ground plane or faces the camera. vCorner stays unrotated, so
// the picture turns with the quad.
const char* kQuadVS = R"(
layout(location=0) in vec2 aCorner;
layout(location=1) in vec3 iCenter;
layout(location=2) in float iSize;
layout(location=3) in float iRotation;
layout(location=4) in vec4 iColor;
layout(location=5) in vec2 iAspect;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform int uFlat;
out vec2 vCorner;
out vec4 vColor;
void main() {
  float a = radians(iRotation);
  vec2 c = vec2(aCorner.x * cos(a) - aCorner.y * sin(a), aCorner.x * sin(a) + aCorner.y * cos(a));
  c *= iAspect * iSize * 0.5;
  vec3 w = uFlat == 1 ? iCenter + vec3(c.x, 0.0, c.y) : iCenter + uCamRight * c.x + uCamUp * c.y;
  vCorner = aCorner;
  vColor = iColor;
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// r is 0 at the centre, 1 at the middle of an edge and about 1.41 in a corner, so the fades end in
// a round shape inside the square. With a texture, y is flipped: the top corners, y = 1, read v =
// 0, which is the first row uploaded.
const char* kQuadFS = R"(
in vec2 vCorner;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uHasTex;
uniform int uShadow;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  if (uShadow == 1) {
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.3, 1.0, r)));
    return;
  }
  if (uHasTex == 1) {
    fragColor = vColor * texture(uTex, vCorner * vec2(0.5, -0.5) + 0.5);
  } else {
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.45, 1.0, r)));
  }
}
)";

// Ribbon vertices arrive in world space, so no model matrix is applied.
const char* kRibbonVS = R"(
layout(location=0) in vec3 aPos;
layout(location=1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

const char* kRibbonFS = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Takes positions in pixels with y up from the bottom-left corner. On a target 800 wide, x = 0
// maps to -1, 400 to 0 and 800 to 1.
const char* kUIVS = R"(
layout(location=0) in vec2 aPos;
layout(location=1) in vec2 aUV;
layout(location=2) in vec4 aColor;
layout(location=3) in float aEdge;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
out float vEdge;
void main() {
  vUV = aUV;
  vColor = aColor;
  vEdge = aEdge;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With uSdf set, the texture's alpha is a distance field and the outline lies where it equals
// vEdge; a lower vEdge gives a fatter shape. fwidth scales the soft band to the screen, so edges
// stay sharp at different sizes. The minimum of 0.004 keeps the two smoothstep limits apart where
// the field is flat.
const char* kUIFS = R"(
in vec2 vUV;
in vec4 vColor;
in float vEdge;
uniform sampler2D uTex;
uniform int uSdf;
out vec4 fragColor;
void main() {
  if (uSdf == 1) {
    float d = texture(uTex, vUV).a;
    float w = max(fwidth(d) * 0.7, 0.004);
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(vEdge - w, vEdge + w, d));
  } else {
    fragColor = vColor * texture(uTex, vUV);
  }
}
)";

struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locations;
  // Asks the driver once per name and remembers the answer. A name the linked program does not use
  // is cached as -1, which the glUniform calls ignore.
  GLint Loc(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint l = glGetUniformLocation(id, name);
    locations.emplace(name, l);
    return l;
  }
};

// GPU copy of one mesh. A vao of 0 means nothing has been created yet, and version is that of the
// mesh data last uploaded.
struct MeshGL {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  uint32_t version = 0;
};

struct TexGL {
  GLuint id = 0;
  uint32_t version = 0;
};

// Drawing goes into the multisampled renderbuffers, which glReadPixels cannot read, so Resolve
// copies the picture into resolveTex. Screenshots and the window read only that copy.
struct Target {
  GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0, resolveFbo = 0, resolveTex = 0;
  int width = 0, height = 0;
};

// Needs its OpenGL context current in every call, including the destructor. Init must succeed
// before anything is drawn. Meshes and textures are uploaded when a draw first needs them, and
// again when their version changes.
class GLBackend final : public RenderBackend {
 public:
  explicit GLBackend(bool es) : es_(es) {}
  ~GLBackend() override;
  bool Init(std::string& error);

  bool isNull() const override { return false; }
  bool Draw(const FramePacket& frame, std::string& error) override;
  bool DrawToPixels(const FramePacket& frame, std::vector<uint8_t>& rgba, std::string& error) override;
  bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height, std::string& error) override;
  void Present(int drawableWidth, int drawableHeight) override;

 private:
  bool Compile(Program& p, const char* vs, const char* fs, std::string& error);
  bool EnsureTarget(Target& t, int width, int height, std::string& error);
  void DestroyTarget(Target& t);
  void DrawScene(const FramePacket& frame, Target& t);
  void DrawCamera(const CameraPacket& cam, const FramePacket& frame, bool first);
  void DrawMeshBatches(const std::vector<MeshBatch>& batches, const CameraPacket& cam, const FramePacket& frame);
  void DrawQuads(const std::vector<QuadInstance>& quads, const Texture* texture, bool flat, bool shadow,
                 const CameraPacket& cam);
  void DrawUI(const UIDrawList& ui, int width, int height);
  void Resolve(Target& t);
  bool ReadTarget(Target& t, std::vector<uint8_t>& rgba);
  MeshGL& MeshFor(const Mesh& mesh);
  GLuint TextureFor(const Texture* texture);

  bool es_;
  // The wanted sample count; Init lowers it to what the driver supports.
  int samples_ = 4;
  Program mesh_, quad_, ribbon_, ui_;
  // One buffer shared by all meshes and refilled for each batch. Every mesh's vertex array refers
  // to it, so its name must stay the same for the backend's lifetime.
  GLuint instanceVbo_ = 0;
  GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0, quadInstanceVbo_ = 0;
  GLuint ribbonVao_ = 0, ribbonVbo_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0;
  GLuint white_ = 0;
  std::unordered_map<uint64_t, MeshGL> meshes_;
  std::unordered_map<uint64_t, TexGL> textures_;
  std::unordered_map<const Texture*, uint64_t> textureIds_;
  // DrawToPixels has a target of its own, so an off-screen render leaves the last frame intact for
  // Present and ReadFrame.
  Target main_, scratch_;
  bool hasFrame_ = false;
};

// Also runs after an Init that stopped halfway: OpenGL ignores the name 0 in these delete calls,
// so members never created need no test.
GLBackend::~GLBackend() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &white_);
  GLuint buffers[] = {instanceVbo_, quadVbo_, quadIbo_, quadInstanceVbo_, ribbonVbo_, uiVbo_};
  glDeleteBuffers(6, buffers);
  GLuint vaos[] = {quadVao_, ribbonVao_, uiVao_};
  glDeleteVertexArrays(3, vaos);
  for (Program* p : {&mesh_, &quad_, &ribbon_, &ui_}) glDeleteProgram(p->id);
  DestroyTarget(main_);
  DestroyTarget(scratch_);
}

// Builds one program from two shader bodies. On failure, error receives the driver's log. p.id is
// set before linking, so the destructor also deletes a program that failed to link.
bool GLBackend::Compile(Program& p, const char* vs, const char* fs, std::string& error) {
  // The bodies carry no version line because it has to come first and differs between the two
  // kinds of context. ES also needs a default float precision in fragment shaders.
  const std::string header = es_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                 : "#version 330 core\n";
  auto stage = [&](GLenum type, const char* body) -> GLuint {
    GLuint s = glCreateShader(type);
    std::string src = header + body;
    const char* c = src.c_str();
    glShaderSource(s, 1, &c, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[2048];
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      error = std::string("shader compile failed: ") + log;
      glDeleteShader(s);
      return 0;
    }
    return s;
  };
  GLuint v = stage(GL_VERTEX_SHADER, vs);
  if (!v) return false;
  GLuint f = stage(GL_FRAGMENT_SHADER, fs);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  // An attached shader is only marked here and lives on until its program is deleted, so nothing
  // has to remember the shader names.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    error = std::string("shader link failed: ") + log;
    return false;
  }
  return true;
}

bool GLBackend::Init(std::string& error) {
  // The chain stops at the first failure, so error describes the program that failed.
  if (!Compile(mesh_, kMeshVS, kMeshFS, error) || !Compile(quad_, kQuadVS, kQuadFS, error) ||
      !Compile(ribbon_, kRibbonVS, kRibbonFS, error) || !Compile(ui_, kUIVS, kUIFS, error))
    return false;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // With a limit of 8 this gives 4, with a limit of 2 it gives 2.
  samples_ = std::clamp(static_cast<int>(maxSamples), 0, 4);

  // Must exist before the first MeshFor, which stores this buffer in the mesh's vertex array.
  glGenBuffers(1, &instanceVbo_);

  // Unit quad for shadows and billboards, corners in [-1, 1].
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, 1};
  // Two triangles that share the diagonal from corner 0 to corner 2.
  const uint16_t idx[] = {0, 1, 2, 0, 2, 3};
  glGenVertexArrays(1, &quadVao_);
  glBindVertexArray(quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
  glGenBuffers(1, &quadIbo_);
  // The index buffer binding is part of the vertex array, so this has to happen while quadVao_ is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STATIC_DRAW);
  glGenBuffers(1, &quadInstanceVbo_);
  // An attribute remembers the array buffer bound when its pointer is set. Attribute 0 therefore
  // stays on the corners, and those set below read from the instance buffer.
  glBindBuffer(GL_ARRAY_BUFFER, quadInstanceVbo_);
  const GLsizei qs = sizeof(QuadInstance);
  struct Attr {
    GLuint loc;
    GLint n;
    size_t offset;
  };
  // The locations and component counts repeat the inputs of kQuadVS; a change to QuadInstance has
  // to be followed in both places.
  for (Attr a : {Attr{1, 3, offsetof(QuadInstance, center)}, Attr{2, 1, offsetof(QuadInstance, size)},
                 Attr{3, 1, offsetof(QuadInstance, rotation)}, Attr{4, 4, offsetof(QuadInstance, color)},
                 Attr{5, 2, offsetof(QuadInstance, aspect)}}) {
    glEnableVertexAttribArray(a.loc);
    glVertexAttribPointer(a.loc, a.n, GL_FLOAT, GL_FALSE, qs, reinterpret_cast<const void*>(a.offset));
    // Steps once per quad instead of once per corner.
    glVertexAttribDivisor(a.loc, 1);
  }

  glGenVertexArrays(1, &ribbonVao_);
  glBindVertexArray(ribbonVao_);
  glGenBuffers(1, &ribbonVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
  glEnableVertexAttribArray(0);
  // The buffer is still empty, but the vertex array stores its name and the offsets, so DrawCamera
  // only has to refill it.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), reinterpret_cast<const void*>(offsetof(RibbonVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), reinterpret_cast<const void*>(offsetof(RibbonVertex, color)));

  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  const GLsizei us = sizeof(UIVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<const void*>(offsetof(UIVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<const void*>(offsetof(UIVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, us, reinterpret_cast<const void*>(offsetof(UIVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, us, reinterpret_cast<const void*>(offsetof(UIVertex, edge)));
  // Unbinding keeps later index buffer or attribute calls from changing uiVao_.
  glBindVertexArray(0);

  // One white texel stands in for a missing texture. Multiplying by white changes nothing, so the
  // UI shader needs no separate branch for plain coloured shapes.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // OpenGL keeps an error flag until it is read, so one check here covers the calls above.
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    error = "OpenGL set-up failed (error " + std::to_string(err) + ")";
    return false;
  }
  return true;
}

void GLBackend::DestroyTarget(Target& t) {
  if (t.msaaFbo) glDeleteFramebuffers(1, &t.msaaFbo);
  if (t.resolveFbo) glDeleteFramebuffers(1, &t.resolveFbo);
  if (t.msaaColor) glDeleteRenderbuffers(1, &t.msaaColor);
  if (t.msaaDepth) glDeleteRenderbuffers(1, &t.msaaDepth);
  if (t.resolveTex) glDeleteTextures(1, &t.resolveTex);
  // Clearing the names and sizes lets EnsureTarget start from nothing, and a second call finds
  // nothing to delete.
  t = Target{};
}

// Keeps the target while the size stays the same, so a steady frame size costs no allocation. A
// new size replaces every attachment, because the colour, depth and resolve images must agree.
bool GLBackend::EnsureTarget(Target& t, int width, int height, std::string& error) {
  if (t.msaaFbo && t.width == width && t.height == height) return true;
  // Comes before the new size is stored, since it resets the whole struct.
  DestroyTarget(t);
  t.width = width;
  t.height = height;
  glGenRenderbuffers(1, &t.msaaColor);
  glBindRenderbuffer(GL_RENDERBUFFER, t.msaaColor);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &t.msaaDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.msaaDepth);
  // Uses the same sample count as the colour buffer; attachments with different counts would make
  // the framebuffer incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &t.msaaFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msaaColor);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.msaaDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the multisampled framebuffer is incomplete";
    return false;
  }
  glGenTextures(1, &t.resolveTex);
  glBindTexture(GL_TEXTURE_2D, t.resolveTex);
  // Only reserves storage; Resolve fills it. The format equals that of the multisampled colour
  // buffer, as a multisample blit in ES requires.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenFramebuffers(1, &t.resolveFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.resolveFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.resolveTex, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the resolve framebuffer is incomplete";
    return false;
  }
  return true;
}

// Returns the mesh's GPU copy, uploading it when it is new or its version differs. An edit that
// leaves version() unchanged is therefore not picked up. The reference stays valid when later
// meshes are added, because unordered_map does not move its elements.
MeshGL& GLBackend::MeshFor(const Mesh& mesh) {
  MeshGL& m = meshes_[mesh.id()];
  if (m.vao && m.version == mesh.version()) return m;
  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
  }
  m.version = mesh.version();
  m.count = static_cast<GLsizei>(mesh.indices.size());
  // Bound before the buffers, so that the attribute pointers and the index buffer below are
  // recorded in this mesh's vertex array.
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  const GLsizei vs = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // From here on the pointers read the shared instance buffer. One instance holds 16 floats of
  // matrix, 9 of normal matrix and 4 of colour, 29 in all, in the order that MeshBatch::instances
  // must follow.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei is = kInstanceFloats * sizeof(float);
  // A mat4 does not fit one attribute, so its columns take locations 4 to 7 at float offsets 0, 4,
  // 8 and 12.
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(4 + i);
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, is, reinterpret_cast<const void*>(sizeof(float) * 4 * i));
    glVertexAttribDivisor(4 + i, 1);
  }
  // The normal matrix columns are packed without padding at float offsets 16, 19 and 22, which
  // puts the colour at 25.
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(8 + i);
    glVertexAttribPointer(8 + i, 3, GL_FLOAT, GL_FALSE, is, reinterpret_cast<const void*>(sizeof(float) * (16 + 3 * i)));
    glVertexAttribDivisor(8 + i, 1);
  }
  glEnableVertexAttribArray(11);
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, is, reinterpret_cast<const void*>(sizeof(float) * 25));
  glVertexAttribDivisor(11, 1);
  glBindVertexArray(0);
  return m;
}

// Returns the white texel for null, otherwise the uploaded copy, refreshed when the version
// differs. An upload binds the texture on the active unit, so callers select unit 0 first and bind
// the result themselves.
GLuint GLBackend::TextureFor(const Texture* texture) {
  if (!texture) return white_;
  TexGL& t = textures_[texture->id()];
  if (t.id && t.version == texture->version()) return t.id;
  if (!t.id) glGenTextures(1, &t.id);
  t.version = texture->version();
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->pixels().data());
  // The filter is read only during an upload, so a changed setting shows once the texture's
  // version changes too.
  const GLint filter = texture->linearFilter ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // Clamping keeps linear filtering from mixing in texels of the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t.id;
}

// Sets the camera and light values once, then issues one instanced draw per batch. Depth and blend
// state are left to DrawCamera, which calls this for both opaque and transparent batches.
void GLBackend::DrawMeshBatches(const std::vector<MeshBatch>& batches, const CameraPacket& cam,
                                const FramePacket& frame) {
  if (batches.empty()) return;
  glUseProgram(mesh_.id);
  // Vectors are columns, so the view applies first and the projection second.
  const Matrix4 vp = cam.projection * cam.view;
  glUniformMatrix4fv(mesh_.Loc("uViewProj"), 1, GL_FALSE, &vp[0][0]);
  glUniform1f(mesh_.Loc("uTime"), frame.time);
  glUniform3fv(mesh_.Loc("uLightDir"), 1, &frame.light.direction[0]);
  const Vector3 lc = Vector3(frame.light.color) * frame.light.intensity;
  glUniform3fv(mesh_.Loc("uLightColor"), 1, &lc[0]);
  glUniform3fv(mesh_.Loc("uAmbSky"), 1, &frame.light.ambientSky[0]);
  glUniform3fv(mesh_.Loc("uAmbGround"), 1, &frame.light.ambientGround[0]);
  glUniform3fv(mesh_.Loc("uCamForward"), 1, &cam.forward[0]);
  glUniform1i(mesh_.Loc("uTex"), 0);
  glActiveTexture(GL_TEXTURE0);
  for (const MeshBatch& b : batches) {
    // Comes before the bindings below, because an upload changes both the array buffer and the
    // vertex array.
    MeshGL& m = MeshFor(*b.mesh);
    glUniform1i(mesh_.Loc("uMode"), static_cast<int>(b.shading));
    glUniform1f(mesh_.Loc("uEmission"), b.emission);
    glUniform4fv(mesh_.Loc("uColor2"), 1, &b.color2[0]);
    glUniform1i(mesh_.Loc("uHasTex"), b.texture ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
    // Bound for each batch, since MeshFor leaves the bindings alone when the mesh is up to date.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Replacing the whole store lets the driver supply fresh memory while an earlier batch may
    // still be reading the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.instances.size() * sizeof(float)), b.instances.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(m.vao);
    glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, b.instanceCount());
  }
  glBindVertexArray(0);
}

// Draws one set of quads in a single instanced call: flat lays them in the ground plane, shadow
// selects the soft dark blob. Without a texture the white texel is bound, but the shader draws a
// soft round dot in the instance's colour.
void GLBackend::DrawQuads(const std::vector<QuadInstance>& quads, const Texture* texture, bool flat, bool shadow,
                          const CameraPacket& cam) {
  if (quads.empty()) return;
  glUseProgram(quad_.id);
  const Matrix4 vp = cam.projection * cam.view;
  glUniformMatrix4fv(quad_.Loc("uViewProj"), 1, GL_FALSE, &vp[0][0]);
  glUniform3fv(quad_.Loc("uCamRight"), 1, &cam.right[0]);
  glUniform3fv(quad_.Loc("uCamUp"), 1, &cam.up[0]);
  glUniform1i(quad_.Loc("uFlat"), flat ? 1 : 0);
  glUniform1i(quad_.Loc("uShadow"), shadow ? 1 : 0);
  glUniform1i(quad_.Loc("uHasTex"), texture ? 1 : 0);
  glUniform1i(quad_.Loc("uTex"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, TextureFor(texture));
  glBindBuffer(GL_ARRAY_BUFFER, quadInstanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(QuadInstance)), quads.data(),
               GL_STREAM_DRAW);
  glBindVertexArray(quadVao_);
  // The count and the 16-bit index type must match the index list built in Init.
  glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(quads.size()));
  glBindVertexArray(0);
}

// Opaque meshes go first and fill the depth buffer; the blended layers then test against it
// without writing. Their order is fixed as shadows, transparent meshes, ribbons and sprites, and
// within a layer it is the packet's order.
void GLBackend::DrawCamera(const CameraPacket& cam, const FramePacket& frame, bool first) {
  glViewport(0, 0, cam.width, cam.height);
  if (first) {
    // Alpha is cleared to 1 whatever the camera's colour says, so the picture starts opaque.
    glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // Later cameras draw over the picture so far. Their depth starts afresh, so nearer objects of
    // an earlier camera cannot hide theirs.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Both sides of a triangle are drawn, so flat quads and ribbons can be seen from either side.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawMeshBatches(cam.opaque, cam, frame);

  glEnable(GL_BLEND);
  // Alpha has its own factors to keep an opaque target opaque: a source alpha of 0.5 over 1 gives
  // 0.5 + 1 x 0.5 = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces stay hidden behind opaque ones but do not block each other.
  glDepthMask(GL_FALSE);
  DrawQuads(cam.shadows, nullptr, true, true, cam);
  DrawMeshBatches(cam.transparent, cam, frame);
  if (!cam.ribbons.empty()) {
    glUseProgram(ribbon_.id);
    const Matrix4 vp = cam.projection * cam.view;
    glUniformMatrix4fv(ribbon_.Loc("uViewProj"), 1, GL_FALSE, &vp[0][0]);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cam.ribbons.size() * sizeof(RibbonVertex)),
                 cam.ribbons.data(), GL_STREAM_DRAW);
    glBindVertexArray(ribbonVao_);
    // The vertices form a plain triangle list, three per triangle, without indices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(cam.ribbons.size()));
    glBindVertexArray(0);
  }
  for (const QuadBatch& b : cam.sprites) {
    // Additive sprites add their colour to the picture and leave the target's alpha as it is. The
    // usual blending is restored after the batch for the next one.
    if (b.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    DrawQuads(b.quads, b.texture, !b.billboard, false, cam);
    if (b.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  // glClear obeys the depth mask, so with writes still off the next camera could not clear the
  // depth buffer.
  glDepthMask(GL_TRUE);
}

// Uploads all vertices once and draws each batch as a range of them, in list order, so later
// batches cover earlier ones. The viewport is set to the whole target because the last camera may
// have used a different size.
void GLBackend::DrawUI(const UIDrawList& ui, int width, int height) {
  if (ui.batches.empty()) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(ui_.id);
  glUniform2f(ui_.Loc("uScreen"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(ui_.Loc("uTex"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UIVertex)), ui.vertices.data(),
               GL_STREAM_DRAW);
  glBindVertexArray(uiVao_);
  for (const UIBatch& b : ui.batches) {
    // clip holds left, bottom, right and top in pixels. A right edge smaller than the left means
    // no clipping, while equal edges give an empty scissor box that hides the batch.
    if (b.clip.z >= b.clip.x) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(b.clip.x), static_cast<GLint>(b.clip.y),
                static_cast<GLsizei>(b.clip.z - b.clip.x), static_cast<GLsizei>(b.clip.w - b.clip.y));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glUniform1i(ui_.Loc("uSdf"), b.sdf ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
  }
  // The scissor box would also cut off the blit in Resolve and the clears of the next frame.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
}

// Averages the samples into the plain texture. Both rectangles are the same because a multisampled
// source cannot be scaled in a blit; Present does the scaling from the result.
void GLBackend::Resolve(Target& t) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msaaFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.resolveFbo);
  glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the cameras in packet order with the UI on top and resolves at the end, so callers can
// read t.resolveFbo straight away. Framebuffer 0 is bound afterwards.
void GLBackend::DrawScene(const FramePacket& frame, Target& t) {
  glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo);
  glViewport(0, 0, t.width, t.height);
  if (frame.cameras.empty()) {
    // Without a camera nothing else would clear the target, and the UI would be drawn over the
    // previous picture.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (size_t i = 0; i < frame.cameras.size(); ++i) DrawCamera(frame.cameras[i], frame, i == 0);
  if (frame.ui) DrawUI(*frame.ui, t.width, t.height);
  Resolve(t);
}

bool GLBackend::Draw(const FramePacket& frame, std::string& error) {
  if (!EnsureTarget(main_, frame.width, frame.height, error)) return false;
  DrawScene(frame, main_);
  hasFrame_ = true;
  // The flag may also come from earlier calls that were not checked, such as those in Present.
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(err) + " while drawing";
    return false;
  }
  return true;
}

// Reads the resolved copy, so DrawScene must have run on the target first. The result has four
// bytes per pixel and starts with the top row: at a height of 3, output row 0 comes from row 2 as
// read.
bool GLBackend::ReadTarget(Target& t, std::vector<uint8_t>& rgba) {
  const size_t row = static_cast<size_t>(t.width) * 4;
  std::vector<uint8_t> raw(row * static_cast<size_t>(t.height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.resolveFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgba.resize(raw.size());
  for (int y = 0; y < t.height; ++y)  // GL rows start at the bottom
    std::copy_n(&raw[static_cast<size_t>(t.height - 1 - y) * row], row, &rgba[static_cast<size_t>(y) * row]);
  return glGetError() == GL_NO_ERROR;
}

// Renders and reads back in one call, using scratch_ and leaving hasFrame_ alone. rgba is resized
// to frame.width x frame.height x 4 bytes.
bool GLBackend::DrawToPixels(const FramePacket& frame, std::vector<uint8_t>& rgba, std::string& error) {
  if (!EnsureTarget(scratch_, frame.width, frame.height, error)) return false;
  DrawScene(frame, scratch_);
  if (!ReadTarget(scratch_, rgba)) {
    error = "reading the render target back failed";
    return false;
  }
  return true;
}

// Returns the picture of the last Draw at its own size, which can differ from the window's. Before
// the first Draw it fails and leaves the outputs other than error untouched.
bool GLBackend::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height, std::string& error) {
  if (!hasFrame_) {
    error = "nothing has been drawn yet";
    return false;
  }
  width = main_.width;
  height = main_.height;
  if (!ReadTarget(main_, rgba)) {
    error = "reading the framebuffer back failed";
    return false;
  }
  return true;
}

void GLBackend::Present(int drawableWidth, int drawableHeight) {
  if (!hasFrame_) return;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableWidth, drawableHeight);
  // Blackens the whole window first, which leaves black bars where the picture does not reach.
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Fit the picture into the window, keeping its shape.
  float scale = std::min(static_cast<float>(drawableWidth) / static_cast<float>(main_.width),
                         static_cast<float>(drawableHeight) / static_cast<float>(main_.height));
  // A 1600 x 900 picture in a 1000 x 1000 window has scale 0.625, so it becomes 1000 x 562 after
  // truncation and starts at x = 0, y = 219.
  int w = static_cast<int>(static_cast<float>(main_.width) * scale);
  int h = static_cast<int>(static_cast<float>(main_.height) * scale);
  int x = (drawableWidth - w) / 2, y = (drawableHeight - h) / 2;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, main_.resolveFbo);
  // At scale 1 pixels are copied exactly; at other scales linear filtering smooths the result.
  glBlitFramebuffer(0, 0, main_.width, main_.height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                    scale == 1.0f ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

// Needs a current OpenGL context of the kind that es names. On failure it returns nullptr with the
// reason in error, and the half-built backend is destroyed on return.
std::unique_ptr<RenderBackend> MakeGLBackend(bool es, std::string& error) {
  auto backend = std::make_unique<GLBackend>(es);
  if (!backend->Init(error)) return nullptr;
  return backend;
}

}  // namespace platform
