# Writes assets/screens/game.json (the card table layout): python3 tools/make_game_layout.py > assets/screens/game.json
import json
CARD=[96,134]
FELT="#0E5A34"
def outline(name,x,y,w=96,h=134):
    return {"name":name,"pos":[x,y],"size":[w,h],"image":{"color":"#FFFFFF1A","radius":9,"border":"#FFFFFF55","borderWidth":2,"raycast":False}}
def label(name,dy):
    return {"name":name,"pos":[0,dy],"size":[90,34],"text":{"text":"0","size":26,"color":"#F4E9C8","bold":True}}
def labelled(name,tag,x,y,dy):
    return {"name":name,"tag":tag,"pos":[x,y],"size":CARD,"contact":{},
            "components":[{"type":"ArrangeCardsWaste"}],"children":[label("txt_"+name,dy)]}
# the French text of a label is chosen by keyword on a French device
def translated(label,keyword):
    label["components"]=[{"type":"Translation","keyworkd":keyword}]
    return label
def button(name,x,y,w,h,handler,arg,text,color="#C8962E",tcolor="#1B1B1B",size=30,keyword=None):
    b={"name":name,"pos":[x,y],"size":[w,h],"image":{"color":color,"radius":16,"border":"#F4E9C8","borderWidth":3},
       "button":{"onClick":[{"handler":handler,"arg":arg}]},
       "children":[{"name":"txt_"+name,"size":[w-8,h-8],"text":{"text":text,"size":size,"color":tcolor,"bold":True,"wrap":False}}]}
    if keyword: translated(b["children"][0],keyword)
    return b
rows=[250,83,-83,-250]
found_names=["slotLeftSA","slotRightSA","slotLeftSB","slotRightSB","slotLeftSC","slotRightSC","slotLeftSD","slotRightSD"]
extra_names=["extraLeftA","extraRightA","extraLeftB","extraRightB","extraLeftC","extraRightC","extraLeftD","extraRightD"]
suit_of=[1,1,2,2,3,3,0,0]
glyph={0:"♦",1:"♥",2:"♣",3:"♠"}
objs=[]
objs.append({"name":"img_background","size":[720,1280],"image":{"color":FELT}})
objs.append({"name":"img_felt","size":[700,1260],"image":{"color":"#00000000","radius":30,"border":"#FFFFFF14","borderWidth":3,"raycast":False}})
# turn indicator halves, clipped to their rows
objs.append({"name":"turnArea2","pos":[0,490],"size":[720,150],"clip":True,"children":[
    {"name":"yourTurn2","pos":[0,150],"size":[720,150],"image":{"color":"#F2C94C30","radius":0,"raycast":False},
     "children":[{"name":"img_turnBar2","pos":[0,-71],"size":[720,8],"image":{"color":"#F2C94CCC","raycast":False}}]}]})
objs.append({"name":"turnArea1","pos":[0,-490],"size":[720,150],"clip":True,"children":[
    {"name":"yourTurn1","pos":[0,-5],"size":[720,150],"image":{"color":"#F2C94C30","radius":0,"raycast":False},
     "children":[{"name":"img_turnBar1","pos":[0,71],"size":[720,8],"image":{"color":"#F2C94CCC","raycast":False}}]}]})
# outlines and suit marks behind the piles
marks=[]
for i,n in enumerate(found_names):
    x=-55 if i%2==0 else 55; y=rows[i//2]
    o=outline("img_mark_"+n,x,y)
    red = suit_of[i]<2
    o["children"]=[{"name":"txt_mark_"+n,"size":[90,90],"text":{"text":glyph[suit_of[i]],"size":64,"color":"#FFFFFF30" if not red else "#FFB3B340"}}]
    marks.append(o)
for i,n in enumerate(extra_names):
    left=i%2==0; y=rows[i//2]
    marks.append(outline("img_mark_"+n,-180 if left else 180,y))
for n,x,y in [("hand1",-255,-490),("waste1",-145,-490),("reserve1",10,-490),("hand2",255,490),("waste2",145,490),("reserve2",-10,490)]:
    marks.append(outline("img_mark_"+n,x,y))
objs.append({"name":"img_marks","size":[720,1280],"children":marks})
# hand depth
for n,x,y in [("hand1",-255,-490),("hand2",255,490)]:
    objs.append({"name":"img_depth_"+n,"pos":[x,y],"size":CARD,"components":[{"type":"HandDepth","pile":n}],"children":[
        {"name":"img_depth_%s_%d"%(n,k),"pos":[3*(3-k),-3*(3-k)],"size":CARD,"image":{"color":"#1C2F6B","radius":9,"border":"#E9E2CF","borderWidth":1.5,"raycast":False}} for k in range(3)]})
# player piles
objs.append(labelled("hand1","Hand",-255,-490,86))
objs.append(labelled("waste1","Waste",-145,-490,86))
objs.append(labelled("reserve1","Reserve",10,-490,86))
objs.append(labelled("hand2","Hand",255,490,-86))
objs.append(labelled("waste2","Waste",145,490,-86))
objs.append(labelled("reserve2","Reserve",-10,490,-86))
# foundations
for i,n in enumerate(found_names):
    x=-55 if i%2==0 else 55; y=rows[i//2]
    objs.append({"name":n,"tag":"Middle","pos":[x,y],"size":CARD,"contact":{},"components":[{"type":"ArrangeCardsMiddle"}]})
for i,n in enumerate(extra_names):
    left=i%2==0; y=rows[i//2]
    objs.append({"name":n,"tag":"SlotLeft" if left else "SlotRight","pos":[-230 if left else 220,y],"size":[196,134],
                 "contact":{},"components":[{"type":"ArrangeCards"}]})
# controls
objs.append(button("passPlayer1",167,-490,124,70,"_skipTurn",False,"Pass",keyword="pass",size=28))
objs.append({"name":"callArea1","pos":[292,-490],"size":[112,70],"children":[button("quandelPlayer1",0,0,112,70,"_checkQuandelButton",2,"Quandel!",color="#B3261E",tcolor="#FFFFFF",size=19,keyword="quandel")]})
objs.append({"name":"skipBtnP2","pos":[-167,490],"size":[124,70],"children":[button("passPlayer2",0,0,124,70,"_skipTurn",False,"Pass",keyword="pass",size=28)]})
objs.append({"name":"callArea2","pos":[-292,490],"size":[112,70],"children":[button("quandelPlayer2",0,0,112,70,"_checkQuandelButton",1,"Quandel!",color="#B3261E",tcolor="#FFFFFF",size=19,keyword="quandel")]})
def noq(name,y):
    return {"name":name,"active":False,"pos":[0,y],"size":[300,60],"image":{"color":"#1B1B1BCC","radius":14,"raycast":False},
            "children":[translated({"name":"txt_"+name,"size":[290,50],"text":{"text":"No Quandel","size":28,"color":"#F4E9C8","bold":True}},"noQuandelShort")]}
objs.append(noq("noQuandel1",-380)); objs.append(noq("noQuandel2",380))
# decks where the hands are
objs.append({"name":"deckPlayer1","pos":[-255,-490],"size":CARD,"components":[{"type":"Deck"}]})
objs.append({"name":"deckPlayer2","pos":[255,490],"size":CARD,"components":[{"type":"Deck"}]})
# card template
objs.append({"name":"templates","active":False,"children":[
    {"name":"cardTemp","tag":"Card","size":CARD,"button":{"dim":False},"contact":{},"components":[{"type":"Card"}],
     "children":[{"name":"img_card","size":CARD,"image":{"picture":"card/back"}}]}]})
# fault panel
def panel_box(name,w,h):
    return {"name":name,"size":[w,h],"image":{"color":"#F7F1E1","radius":28,"border":"#C8962E","borderWidth":5}}
objs.append({"name":"panel_quandel","active":False,"size":[720,1280],"image":{"color":"#000000A0"},"children":[
    panel_box("img_box",640,600),
    translated({"name":"txt_title","pos":[0,215],"size":[580,90],"text":{"text":"Quandel!","size":64,"color":"#B3261E","bold":True}},"quandel"),
    {"name":"txt_reason","pos":[0,25],"size":[580,260],"text":{"text":"A move was missed.","size":40,"color":"#1B1B1B","wrap":True}},
    button("btn_closeQuandel",0,-205,280,96,"_showQuandel",False,"OK",size=42)]})
# the table's own blocking layer after a win (below the win panel): takes every press
objs.append({"name":"img_winBlock","active":False,"size":[720,1280],"image":{"color":"#00000000"}})
# win panel
objs.append({"name":"panel_winner","active":False,"size":[720,1280],"image":{"color":"#000000A0"},"children":[
    {"name":"img_back","size":[600,620],"image":{"color":"#F7F1E1","radius":28,"border":"#C8962E","borderWidth":5},"children":[
        translated({"name":"txt_wellDone","pos":[0,215],"size":[560,90],"text":{"text":"Well done!","size":62,"color":"#0E5A34","bold":True},"children":[
            {"name":"txt_winner","pos":[0,-95],"size":[540,70],"text":{"text":"","size":42,"color":"#1B1B1B","bold":True}}]},"congratulations"),
        {"name":"img_time","pos":[0,-10],"size":[300,90],"image":{"color":"#0E5A34","radius":20},"children":[
            {"name":"txt_time","size":[280,80],"text":{"text":"00:00","size":48,"color":"#F4E9C8","bold":True}}]},
        button("btn_replay",-130,-200,230,96,"_replayTheGameWithoutPopUp",None,"Play again",size=32,keyword="replay"),
        button("btn_toMenu",130,-200,230,96,"_goToMenuWithoutPopUp",None,"Menu",size=32,keyword="home")]}]})
# The controls wake up with the turns: nothing can be passed or called during the deal.
def disable(o, names):
    if isinstance(o, dict):
        if o.get("name") in names and "button" in o: o["button"]["interactable"] = False
        for v in o.values(): disable(v, names)
    elif isinstance(o, list):
        for v in o: disable(v, names)
disable(objs, {"passPlayer1", "passPlayer2", "quandelPlayer1", "quandelPlayer2"})
def strip(o):
    if isinstance(o,dict):
        if "button" in o:
            for b in o["button"].get("onClick",[]):
                if b.get("arg",0) is None: del b["arg"]
        for v in o.values(): strip(v)
    elif isinstance(o,list):
        for v in o: strip(v)
strip(objs)
print(json.dumps({"objects":objs},indent=1,ensure_ascii=False))
