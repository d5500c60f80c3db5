#include "game/framework/GameDropMediator.h"

eng::Node* GameDropMediator::getClickTargetNode() const { return _clickTargetNode.get(); }
void GameDropMediator::setClickTargetNode(eng::Node* node) { _clickTargetNode = node; }
eng::Node* GameDropMediator::getDropTargetNode() const { return _dropTargetNode.get(); }
void GameDropMediator::setDropTargetNode(eng::Node* node) { _dropTargetNode = node; }
int GameDropMediator::getPageMaxNum() const { return _pageMaxNum; }
void GameDropMediator::setPageMaxNum(int count) { _pageMaxNum = count; }
eng::Sprite* GameDropMediator::getDropIcon() const { return _dropIcon.get(); }
void GameDropMediator::setDropIcon(eng::Sprite* icon) { _dropIcon = icon; }

// The base applies nothing: what a drop does is the level's own business.
void GameDropMediator::onVirtualDropEnd(eng::Touch*) {}
void GameDropMediator::onVirtualDropMove(eng::Touch*) {}
