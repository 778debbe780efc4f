#pragma once
#include <QFont>
#include <QImage>
#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/self_timer.h"

namespace tb {

// The font object SET_FONT takes: the host resolves the face to a family of this system.
struct LyricViewFont {
  std::string name = "Verdana";
  double points = 33;
  int32_t weight = 700;
  int32_t charset = 0;
  bool italic = false, strikethrough = false, underline = false;
};

// One corner of a quad: a position in frame pixels, a colour (0x00RRGGBB, no alpha) and a
// texture coordinate.
struct LyricVertex {
  float x = 0, y = 0, z = 0, rhw = 0.1f;
  uint32_t diffuse = 0xFFFFFF;
  float tu = 0, tv = 0;
  bool operator==(const LyricVertex&) const = default;
};

// The lyric view: a background picture (or fill), two text layers the view draws itself,
// a logo in the top-right corner, a smooth vertical scroll of the text and animations of
// the background. It paints its frames into an image; the window that hosts it shows the
// frame, tells it its size, visibility and clicks, and hears its events.
class DxView : public QObject {
  Q_OBJECT
 public:
  static constexpr int kBackLines = 100;
  static constexpr int kSungLines = 4;
  static constexpr int kMaxLineChars = 80;

  DxView();
  ~DxView() override;

  // Stored properties.
  bool ShowTamboroLogo() const { return showLogo_; }
  void SetShowTamboroLogo(bool value);
  int32_t DXFilter() const { return filter_; }
  void SetDXFilter(int32_t value);
  // The hosting form's property bag: keys missing take the defaults; defaults are not stored.
  void ReadProperties(const std::map<std::string, int32_t>& bag);
  void WriteProperties(std::map<std::string, int32_t>& bag) const;
  bool PropertiesChanged() const { return propertiesChanged_; }

  // The control as its host sees it.
  void Resize(int width, int height);   // the control's Width and Height
  void SetVisible(bool visible);
  bool Visible() const { return visible_; }
  void SetLogoPicture(const QImage& picture);  // ImageLogo
  void Click();
  void DoubleClick();
  void MouseUp(int button);
  const QImage& Frame() const { return frame_; }  // the last presented frame

  void SET_YLOGOOFFSET(int32_t& Y);
  void SET_LEFTRIGHTTEXT(int32_t& X, int32_t& Rmargin);
  void SET_LEFTRIGHTTEXT(int32_t& X);
  void SET_MAXLINES(int32_t& nLines);
  void SET_RUN_ONOFF(bool setRun);
  void SET_BK_IMAGE(const std::string& imagefile, bool FORCE = false);
  void SET_BK_STDPICTURE(const QImage& imagepicture);
  void SET_TEXT_COLORS(int32_t outline = -1, int32_t backline0 = -1, int32_t backline1 = -1,
                       int32_t backline2nd = -1, int32_t foreline = -1, int32_t foreline2nd = -1);
  void Start(const std::string& sImagefile = "", int32_t sBackcolor = 1, bool isReArm = false,
             bool NOTIMERSTART = false);
  void SET_BACKFILLCOLOR(int32_t sBackcolor);
  bool IS_RUNNING() const { return running_; }
  void STOP_();
  void SET_FONT(const LyricViewFont& mFont);
  void FIRE_ANIMATION(int32_t atype, float param1, float param2, float pstep, bool Fadein = false,
                      bool fadeout = false);
  void CLEARSCREEN(int32_t sColor = -1);
  void MOVE_TEXTSPRITE(float& X, float& Y, bool usercurrentXY = false);
  void MOVE_TEXTSPRITE(float X = 0, float Y = 0);
  void SET_TEXTOPACITY(int16_t oVal);
  int32_t GET_YDISTANCE() const;
  void Calculate_Scene();
  // Throws std::domain_error for a zero time or scroll distance.
  void AUTO_SCROLL_Y(int32_t sTime, bool Reverse = false, bool LockText = false);
  // The self-timer's tick: a scroll runs the steps due by the time elapsed since it began, so a
  // busy machine's late ticks do not slow it.
  void TimerRunning_Timer(Currency Seconds);
  void TimerAnimation_Timer();  // TimerAnimation's tick
  void START_TIMER(int32_t Interval);
  void STOP_TIMER(Currency Seconds);
  void OVERLAY_TEXT(const std::vector<std::string>& Text, const std::vector<std::string>& foretext,
                    bool ClearH = false);
  // Throw std::out_of_range for a line outside 0..99 (0..3); a longer text is cut to 80
  // characters, the caller's too.
  void SET_BACK_LINE(int16_t nLine, std::string& content);
  void SET_KAR_LINE(int16_t nLine, std::string& content);
  void SET_FONTQUALITY(int32_t qL);
  void REFRESH();
  void REFRESH_FORCED();
  void SET_LOCKED_TEXT(bool locked) { textLocked_ = locked; }
  void SET_OUTLINE_MODE(int32_t Mode);
  void REARM_VIEW(bool rForce = false);
  void SET_TextTextureDef(int32_t xqPixels, int32_t yqPixels);
  void SetSizes(float nWdh, float nHgt);
  // The host covers the view's bottom edge by this many pixels with a strip of its own: the
  // text is shown down to the first line whose letters would reach under it, none cut.
  void SetCoveredBottom(int32_t pixels);
  // Where line k's letters lie on the view now, top and bottom.
  std::pair<float, float> LineExtent(int k) const;
  void REARM_ACT();
  void ERASE_LINES();

  // What the tests and the hosts read.
  int32_t MaxLines() const { return maxLines_; }
  float ScrollDistance() const { return scrollDistance_; }
  float ViewWidth() const { return viewWidth_; }
  float ViewHeight() const { return viewHeight_; }
  float LineDistance() const { return lineDistance_; }
  double ScrollStep() const { return scrollStep_; }
  bool Scrolling() const { return scrolling_; }
  bool TextLocked() const { return textLocked_; }
  bool RearmPending() const { return rearmPending_; }
  bool RearmTimerOn() const { return timerRearm_.isActive(); }
  bool AnimationTimerOn() const { return timerAnimation_.isActive(); }
  bool Presented() const { return presented_; }
  int32_t BackColour() const { return backColour_; }
  int32_t LeftMargin() const { return leftMargin_; }
  int32_t RightMargin() const { return rightMargin_; }
  const SelfTimer* TimerRunning() const { return timerRunning_.get(); }
  const std::array<LyricVertex, 32>& Vertices() const { return vertices_; }
  const QImage& MaskTexture() const { return maskTexture_; }
  const QImage& TextTexture() const { return textTexture_; }
  const std::string& BackLine(int k) const { return backLines_.at(k); }
  float AnimScaleX() const { return animScaleX_; }
  float AnimScaleY() const { return animScaleY_; }
  float AnimX() const { return animX_; }
  float AnimY() const { return animY_; }
  std::array<int, 3> Tint() const { return {tintRed_, tintGreen_, tintBlue_}; }
  float FadeLevel() const { return fadeLevel_; }

 signals:
  void AutoScrollTextCompleted(tb::Currency timeelapsed);
  void DeviceLostError(int32_t errcode, int32_t custom_errcode);
  void OnClick();
  void OnDoubleClick();
  void OnRightClick();
  void OnShow();
  void OnHide();

 private:
  // The text sprite reaches this far below the view's bottom.
  static constexpr float kSpriteOverhang = 100;
  // Device and frame.
  bool OpenDevice(bool isReArm);
  void RenderFrame();
  QImage PictureToTexture(const std::string& file, bool keepSize, const QImage* picture) const;
  void FillBackgroundTexture();
  void LoadLogoTexture();
  void ReleaseDeviceObjects();
  void ComposeFrame();
  // Text layers.
  void DrawLyricLine(QImage& layer, const std::string& text, const std::string& sung, int k, bool maskPass);
  void DrawLayer(QImage& layer, const std::vector<std::string>& Text, const std::vector<std::string>& foretext,
                 bool maskPass);
  void RedrawChangedLines();
  // The rows of a frame of that height the text may take: down to the first line the covered
  // bottom would cut.
  int TextRows(int frameHeight) const;
  QFont LayerFont(int averageWidth) const;
  // Geometry.
  void TakeControlSizes();
  void SetBackgroundQuad(float x, float y, float sx, float sy, uint32_t colour, bool widen);
  void SetLogoQuad();
  void LayQuad(int first, const std::array<float, 8>& corners, uint32_t colour);
  void LaySprite();
  void ScrollTick();
  // Animations.
  void PulseAndDrift();
  void Fades();

  // Control.
  int controlWidth_ = 0, controlHeight_ = 0;
  bool visible_ = false, shownOnce_ = false;
  QImage logoPicture_;
  QTimer timerCheckTimer1_, timerAnimation_, timerRearm_;
  std::unique_ptr<SelfTimer> timerRunning_;
  bool showLogo_ = true;
  int32_t filter_ = 2;
  bool propertiesChanged_ = false;

  // Device objects: present while the device is open.
  bool device_ = false;
  QImage backgroundTexture_, maskTexture_, textTexture_, logoTexture_;
  std::array<LyricVertex, 32> vertices_{};
  QImage frame_;
  uint64_t textVersion_ = 0;   // grows whenever a text layer changes
  bool running_ = false, startedOnce_ = false, rearmPending_ = false, presented_ = false;
  std::string imageFile_;
  int32_t backColour_ = 0;

  // Text.
  std::array<std::string, kBackLines> backLines_{}, drawnBackLines_{};
  std::array<std::string, kSungLines> sungLines_{}, drawnSungLines_{};
  int32_t maxLines_ = 8;
  int32_t textWidth_ = 1024, textHeight_ = 1024, backWidth_ = 1024, backHeight_ = 1024;
  float lineDistance_ = 1024.0f / 8;
  int32_t fontHeight_ = 50, fontWidth_ = 20, fontWeight_ = 700, charset_ = 0, fontQuality_ = 3;
  bool italic_ = false, strikethrough_ = false, underline_ = false;
  std::string faceName_ = "Verdana";
  int32_t outlineMode_ = 1;
  int32_t outlineColour_ = 0x204D7B;  // RGB(123, 77, 32)
  std::array<int32_t, 3> backColours_{0xFFFFFF, 0x798C91, 0x02FF91};
  std::array<int32_t, 2> sungColours_{0x0004DC, 0x00DCDC};

  // Geometry and scroll.
  float viewWidth_ = 0, viewHeight_ = 0;
  float scrollDistance_ = 0;
  double scrollStep_ = 0;
  float scrollPos_ = 0;
  int64_t scrollTicks_ = 0;  // steps run since the scroll began
  bool scrolling_ = false, reverseScroll_ = false, textLocked_ = false;
  float spriteX_ = 0, spriteY_ = 0;
  int32_t leftMargin_ = 0, rightMargin_ = 0, logoYOffset_ = 64;
  int32_t coveredBottom_ = -1;  // below 0: every line is drawn, as far as it reaches
  std::array<int16_t, 3> textOpacity_{255, 255, 255};

  // Animation.
  int32_t animType_ = 0, animPhase_ = 0;
  float animScaleX_ = 1, animScaleY_ = 1, animStep_ = 0, animX_ = 0, animY_ = 0;
  int tintRed_ = 255, tintGreen_ = 255, tintBlue_ = 255;
  float fadeLevel_ = 0;
  bool fadingIn_ = false, fadingOut_ = false;

  // Frame composition caches, at frame size: what lies under the background (the clear
  // colour and the mask), the background quad, and the text with the logo over it. Each is
  // drawn again only when what it shows changed.
  struct TextLayerKey {
    QSize size;
    uint64_t text = 0, logo = 0;
    bool showLogo = false;
    int32_t colour = 0, filter = 0;
    std::array<LyricVertex, 12> quads{};
    bool operator==(const TextLayerKey&) const = default;
  };
  struct BackLayerKey {
    QSize size;
    uint64_t texture = 0;
    int32_t filter = 0;
    std::array<LyricVertex, 6> quad{};
    bool operator==(const BackLayerKey&) const = default;
  };
  QImage underLayer_, backLayer_, topLayer_;
  std::optional<TextLayerKey> textLayerKey_;
  std::optional<BackLayerKey> backLayerKey_;
  uint64_t backTextureVersion_ = 0, logoVersion_ = 0;
};

}  // namespace tb
