/*
 * Looks the tag up in the page table and runs that row's maker; a tag without a row gets the plain
 * base page.
 */
#include "configure/ConfigurePageFactory.h"

#include "configure/ConfigureItemBaseView.h"
#include "configure/ConfigurePageKinds.h"

ConfigureItemBaseView* ConfigurePageFactory::CreatePage(int pageTag, const platform::Rect& frame) {
  const ConfigurePageKinds::Kind* kind = ConfigurePageKinds::find(pageTag);
  return kind ? kind->make(frame) : new ConfigureItemBaseView(frame);
}
